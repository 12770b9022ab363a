/*
 * Runs pending Qt events at most once per interval, held in one variable that scopes replace and
 * restore.
 */
#include "ui/pump.h"

#include <QCoreApplication>
#include <chrono>

namespace kavron::ui {
namespace {

int interval_ms = kPumpIntervalMs;

}  // namespace

void PumpEvents() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last_run{};
  const Clock::time_point now = Clock::now();
  if (now - last_run < std::chrono::milliseconds(interval_ms)) return;
  // Set before the events run, so a handler calling PumpEvents within the interval returns at
  // once.
  last_run = now;
  QCoreApplication::processEvents();
}

int PumpIntervalMs() { return interval_ms; }

PumpIntervalScope::PumpIntervalScope(int interval) : previous_ms_(interval_ms) { interval_ms = interval; }

PumpIntervalScope::~PumpIntervalScope() { interval_ms = previous_ms_; }

}  // namespace kavron::ui
