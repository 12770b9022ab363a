/*
 * Puts mouse, key and close events into Qt's window system queue and returns before they are
 * handled, so the caller must let events run to see their effect. The target's top-level widget
 * needs its native window by then, as the events are addressed to that.
 */
#include "tests/support/gui/queued_input.h"

#include <qpa/qwindowsysteminterface.h>

#include <QWidget>
#include <QWindow>
#include <utility>

namespace kavron::testing {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

void QueuedClick(QWidget& control, std::optional<QPoint> at) {
  QWidget* top = control.window();
  const QPoint point = at.value_or(control.rect().center());
  const QPointF local = control.mapTo(top, point);
  const QPointF global = control.mapToGlobal(point);
  // The buttons are those held after the event: left for the press, none for the release.
  for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                      std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons()}}) {
    QWindowSystemInterface::handleMouseEvent<Queued>(top->windowHandle(), local, global, buttons, Qt::LeftButton, type);
  }
}

void QueuedKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QWindowSystemInterface::handleKeyEvent<Queued>(window.window()->windowHandle(), type, key, modifiers, text);
  }
}

// Unlike the key function, this does not look up the top-level widget, so window must be one
// itself.
void DesktopClose(QWidget& window) { QWindowSystemInterface::handleCloseEvent<Queued>(window.windowHandle()); }

}  // namespace kavron::testing
