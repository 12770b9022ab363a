#pragma once

#include <QPoint>
#include <QString>
#include <Qt>
#include <optional>

class QWidget;

namespace kavron::testing {

// The operator's input as the window system queues it: handled at the program's next
// run of its events, through everything a real click or key press goes through
// (shortcuts, focus, what a call that waits holds back).

// A click of the left mouse button on control, at its middle or at a point of its own.
void QueuedClick(QWidget& control, std::optional<QPoint> at = {});
// A key pressed and released in window (its focus widget takes it).
void QueuedKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString& text = {});
// The desktop's request to close window (its close button, alt+F4).
void DesktopClose(QWidget& window);

}  // namespace kavron::testing
