#include "ui/network_wait_pump.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace kavron::ui {

NetworkWaitPump::~NetworkWaitPump() { WaitEnded(); }

void NetworkWaitPump::Waiting() {
  if (!busy_cursor_) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    busy_cursor_ = true;
  }
  // Paint and expose events, the desktop's pings, posted events and timers run; input
  // and socket notifiers (the stop signals' close among them) wait for the call's end.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void NetworkWaitPump::WaitEnded() {
  if (!busy_cursor_) return;
  QGuiApplication::restoreOverrideCursor();
  busy_cursor_ = false;
}

}  // namespace kavron::ui
