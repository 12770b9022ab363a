#pragma once

namespace kavron::ui {

// Lets pending window events run: called at every step of a long loop, so the
// window repaints and the operator can press Terminate or change page meanwhile.
// The events really run at most every few milliseconds (kPumpInterval); callers
// still check their stop flags at every step.
void PumpEvents();

// The shortest time between two runs of the pending events, in milliseconds.
inline constexpr int kPumpIntervalMs = 5;

}  // namespace kavron::ui
