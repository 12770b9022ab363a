#include "ui/pump.h"

#include <QCoreApplication>
#include <chrono>

namespace kavron::ui {

void PumpEvents() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last_run{};
  const Clock::time_point now = Clock::now();
  if (now - last_run < std::chrono::milliseconds(kPumpIntervalMs)) return;
  last_run = now;
  QCoreApplication::processEvents();
}

}  // namespace kavron::ui
