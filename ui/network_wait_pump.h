#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

#include "platform/network_wait.h"
#include "ui/held_input.h"

class QAbstractButton;
class QKeyEvent;
class QMouseEvent;
class QWidget;
class QWindow;

namespace kavron::ui {

// The windows' side of a call that waits for the network: they repaint and answer the
// desktop (so they are not marked "Not Responding") under a busy cursor, and the
// operator can give the call up with a stop button or Escape. The rest of the operator's
// input (clicks, keys, the wheel, the desktop's close requests) is held until the call
// has ended, and socket notifiers wait as well: nothing the operator does can start a
// handler inside the call, and what was held runs after it, as if it had just come.
class NetworkWaitPump final : public QObject, public NetworkWait {
 public:
  NetworkWaitPump() = default;
  ~NetworkWaitPump() override;
  NetworkWaitPump(const NetworkWaitPump&) = delete;
  NetworkWaitPump& operator=(const NetworkWaitPump&) = delete;

  // button gives up the call that waits: enabled only while one waits, and its clicks get
  // through meanwhile.
  void AddStopButton(QAbstractButton* button);
  // The mouse reaches control while a call waits, as it reaches a stop button: for a
  // control whose handler only asks for its work to stop and calls GiveUp (Terminate).
  void LetThrough(QWidget* control);
  // Gives up the call that waits, at its next turn; nothing when no call waits.
  void GiveUp();

  WaitChoice Waiting() override;
  void WaitEnded() override;

 protected:
  // Sees every event while a call waits.
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  // Whether a mouse event the window system delivered to window goes to a control let
  // through: a press on one, and what the mouse does until its buttons are all released.
  bool MouseGetsThrough(QWindow* window, const QMouseEvent& event);
  bool OnControlLetThrough(QWindow* window, QPointF position) const;

  std::vector<QPointer<QWidget>> let_through_;
  std::vector<QPointer<QAbstractButton>> stop_buttons_;
  HeldInput held_;
  bool waiting_ = false;   // Waiting has run for the call in progress
  bool given_up_ = false;  // the operator gave the call in progress up
  bool passing_ = false;   // a press went to a control let through, and a button is still down
};

// Escape pressed in window while a call waits gives the call up (the main window and the
// import windows, whose calls they are); in other windows it waits with the rest of the
// input.
void GiveUpWaitsOnEscape(QWidget* window);

}  // namespace kavron::ui
