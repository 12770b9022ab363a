#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace kavron::ui {

// Runs a handler as the application's default error display does: an exception
// ends it (its clean-up runs as the stack unwinds) and its message is shown in a
// critical message box through Dialogs::Current(), a kavron::Error's details behind the
// box's "Show Details..." button. Nothing escapes. True when the handler ran to its end.
bool RunGuarded(QWidget* window, const std::function<void()>& handler);

// Whether a guarded handler is running now, in any window (its error box included).
bool HandlerRunning();

// Runs action as soon as no guarded handler runs: when the outermost one ends, or at
// once when none runs. Actions run in the order they were asked for.
void WhenHandlersEnd(std::function<void()> action);

// Connects signal to the handler receiver->*slot (a member without arguments),
// which then runs guarded, as every event handler of a window does.
template <class Sender, class Signal, class Receiver>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*slot)()) {
  return QObject::connect(sender, signal, receiver,
                          [receiver, slot] { RunGuarded(receiver, [receiver, slot] { (receiver->*slot)(); }); });
}

}  // namespace kavron::ui
