#pragma once

namespace kavron {

// How a call goes on after a turn of its NetworkWait.
enum class WaitChoice {
  kGoOn,    // it keeps waiting
  kGiveUp,  // the operator gave it up: it ends at once (CallGivenUp, platform/error.h)
};

// What a front end does while a call waits for the network: a window repaints and
// answers its desktop meanwhile, so that it is not marked "Not Responding", and lets the
// operator give the call up. It must never start another call or run the operator's
// other input: the call still blocks its caller, and nothing nests in it.
class NetworkWait {
 public:
  // Called again and again while a call waits, at most every kNetworkWaitSliceMs and
  // only once the call has waited that long, so a quick call never calls it. Says
  // whether the call goes on waiting.
  virtual WaitChoice Waiting() = 0;
  // Called once when a call that called Waiting ends, by its reply or by an error.
  virtual void WaitEnded() = 0;

 protected:
  ~NetworkWait() = default;
};

// How long a call waits on the network before it lets its NetworkWait run again.
inline constexpr int kNetworkWaitSliceMs = 20;

}  // namespace kavron
