#pragma once

#include "platform/network_wait.h"

namespace kavron::ui {

// The windows' side of a call that waits for the network: they repaint and answer the
// desktop (so they are not marked "Not Responding") under a busy cursor, while the
// operator's input (clicks, keys, the desktop's close requests) and socket notifiers
// stay queued until the call has ended. Nothing the operator does can therefore start
// a handler inside the call; what was queued runs after it, as without this pump.
class NetworkWaitPump final : public NetworkWait {
 public:
  NetworkWaitPump() = default;
  ~NetworkWaitPump();
  NetworkWaitPump(const NetworkWaitPump&) = delete;
  NetworkWaitPump& operator=(const NetworkWaitPump&) = delete;

  void Waiting() override;
  void WaitEnded() override;

 private:
  bool busy_cursor_ = false;
};

}  // namespace kavron::ui
