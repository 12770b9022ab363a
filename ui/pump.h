#pragma once

namespace kavron::ui {

// Lets pending window events run: called at every step of a long loop, so the
// window repaints and the operator can press Terminate or change page meanwhile.
// The events really run at most every PumpIntervalMs(); callers still check their
// stop flags at every step.
void PumpEvents();

// The shortest time between two runs of the pending events, in milliseconds: short
// enough that a reply or report being laid out keeps the window answering within
// 50 ms.
inline constexpr int kPumpIntervalMs = 5;

// While a batch run goes: each run of the events repaints the main window with its
// response grid (about 4 ms offscreen, more on a desktop) while a record on loopback
// takes well under a millisecond, so at 5 ms a run spent most of its time painting.
// 25 pictures a second still look live, and Cancel is answered without a wait felt.
inline constexpr int kBatchPumpIntervalMs = 40;

// The interval in force.
int PumpIntervalMs();

// Sets the interval for its lifetime (a batch run's), then puts the one before back.
class PumpIntervalScope {
 public:
  explicit PumpIntervalScope(int interval_ms);
  ~PumpIntervalScope();
  PumpIntervalScope(const PumpIntervalScope&) = delete;
  PumpIntervalScope& operator=(const PumpIntervalScope&) = delete;

 private:
  int previous_ms_;
};

}  // namespace kavron::ui
