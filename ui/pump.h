#pragma once

namespace kavron::ui {

// Lets pending window events run: called at every step of a long loop, so the
// window repaints and the operator can press Terminate or change page meanwhile.
// The events really run at most every kPumpIntervalMs; callers still check their
// stop flags at every step.
void PumpEvents();

// The shortest time between two runs of the pending events, in milliseconds. A paint
// of the main window with its response grid takes about 4 ms offscreen (more on a
// desktop): run every 5 ms, a batch run on loopback spent most of its time painting.
// 25 pictures a second still look live, and a click is answered without a wait felt.
inline constexpr int kPumpIntervalMs = 40;

}  // namespace kavron::ui
