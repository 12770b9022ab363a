#include "ui/network_wait_pump.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace kavron::ui {

namespace {

constexpr const char* kEscapeGivesUp = "kavronEscapeGivesUpWaits";

// Whether Escape pressed in window gives up the call that waits.
bool GivesUpOnEscape(QWindow* window) {
  const QWidget* top = QWidget::find(window->winId());
  return top != nullptr && top->property(kEscapeGivesUp).toBool();
}

bool IsEscape(const QKeyEvent& key) {
  return key.key() == Qt::Key_Escape && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void GiveUpWaitsOnEscape(QWidget* window) { window->setProperty(kEscapeGivesUp, true); }

NetworkWaitPump::~NetworkWaitPump() {
  if (!waiting_ || QCoreApplication::instance() == nullptr) return;
  QCoreApplication::instance()->removeEventFilter(this);
  QGuiApplication::restoreOverrideCursor();
}

void NetworkWaitPump::AddStopButton(QAbstractButton* button) {
  button->setEnabled(waiting_);
  connect(button, &QAbstractButton::clicked, this, &NetworkWaitPump::GiveUp);
  stop_buttons_.emplace_back(button);
  LetThrough(button);
}

void NetworkWaitPump::LetThrough(QWidget* control) { let_through_.emplace_back(control); }

void NetworkWaitPump::GiveUp() {
  if (waiting_) given_up_ = true;
}

WaitChoice NetworkWaitPump::Waiting() {
  if (!waiting_) {
    waiting_ = true;
    given_up_ = false;
    // Busy, not blocked: the stop button and Escape still answer.
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    for (QAbstractButton* button : stop_buttons_) {
      if (button != nullptr) button->setEnabled(true);
    }
    QCoreApplication::instance()->installEventFilter(this);
  }
  // Paint and expose events, the desktop's pings, posted events and timers run, and the
  // input, which the filter holds but for what gives the call up; socket notifiers (the
  // stop signals' close among them) wait for the call's end.
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  return given_up_ ? WaitChoice::kGiveUp : WaitChoice::kGoOn;
}

void NetworkWaitPump::WaitEnded() {
  if (!waiting_) return;
  waiting_ = false;
  given_up_ = false;
  passing_ = false;
  QCoreApplication::instance()->removeEventFilter(this);
  for (QAbstractButton* button : stop_buttons_) {
    if (button != nullptr) button->setEnabled(false);
  }
  QGuiApplication::restoreOverrideCursor();
  held_.Requeue();
}

// Input comes from the window system to a window first (shortcuts are tried on the way,
// by a ShortcutOverride to the window); what is held is held there, before any widget
// sees it.
bool NetworkWaitPump::eventFilter(QObject* receiver, QEvent* event) {
  if (!receiver->isWindowType() || !event->spontaneous()) return false;
  auto* window = static_cast<QWindow*>(receiver);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return !MouseGetsThrough(window, static_cast<const QMouseEvent&>(*event)) && held_.Hold(window, *event);
    case QEvent::ShortcutOverride:
      // Taken as the window's own key: no shortcut runs inside the call, and the key
      // press comes on to the window, where it is held.
      event->accept();
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (IsEscape(static_cast<const QKeyEvent&>(*event)) && GivesUpOnEscape(window)) {
        if (event->type() == QEvent::KeyPress) GiveUp();
        return true;
      }
      return held_.Hold(window, *event);
    case QEvent::Wheel:
    case QEvent::Close:
      return held_.Hold(window, *event);
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      return true;  // not held: a pen or a touch screen is not what this desktop tool is used with
    default:
      return false;
  }
}

bool NetworkWaitPump::MouseGetsThrough(QWindow* window, const QMouseEvent& event) {
  if (passing_) {
    if (event.buttons() == Qt::NoButton) passing_ = false;
    return true;
  }
  const bool first_press = event.type() == QEvent::MouseButtonPress && event.buttons() == event.button();
  if (first_press && !held_.HoldsPressedButtons() && OnControlLetThrough(window, event.position())) {
    passing_ = true;
    return true;
  }
  return false;
}

bool NetworkWaitPump::OnControlLetThrough(QWindow* window, QPointF position) const {
  for (const QPointer<QWidget>& control : let_through_) {
    if (control == nullptr || !control->isVisible() || !control->isEnabled()) continue;
    QWidget* top = control->window();
    if (top->windowHandle() != window) continue;
    const QWidget* hit = top->childAt(position.toPoint());
    if (hit == control || control->isAncestorOf(hit)) return true;
  }
  return false;
}

}  // namespace kavron::ui
