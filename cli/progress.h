#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "cli/console.h"

namespace kavron::cli {

// The progress of a long run on standard error. On a terminal one line redrawn in
// place: a bar, done of total, the rate and the time left, and a detail (the counts);
// otherwise a plain line now and then, so that a log of the run stays short. Nothing
// is drawn in the first kFirstDrawAfter, so a short run shows none; from then on at
// most every kTerminalInterval (kPlainInterval for plain lines), and the last update
// on Finish. With --quiet nothing is drawn; its messages still show.
class Progress {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Style { kBar, kLines, kNone };
  static constexpr std::chrono::seconds kFirstDrawAfter{1};
  static constexpr std::chrono::milliseconds kTerminalInterval{100};
  static constexpr std::chrono::seconds kPlainInterval{5};
  static constexpr int kBarWidth = 30;

  Progress(std::ostream& err, Style style, std::string unit, std::function<Clock::time_point()> now = Clock::now);
  // On console's standard error, in the style it calls for: none when quiet, a bar on a
  // terminal, else plain lines.
  Progress(const Console& console, std::string unit);

  // done of total units so far (total 0: not known, then no bar and no time left).
  void Update(std::int64_t done, std::int64_t total, const std::string& detail);
  // The run goes on with another stage counted in unit (records found, then laid out):
  // its rate and time left are measured from now; what has been drawn stays, and the
  // first draw still waits for kFirstDrawAfter from the run's start.
  void NextStage(std::string unit);
  // A message on a line of its own: on a terminal the bar makes way for it and comes
  // back below it.
  void Message(const std::string& text);
  // Draws the last update, if it is not drawn yet and the run is long enough to have
  // shown progress, and ends a terminal's line.
  void Finish();

  // The line of an update: "[#####.....] 45/100 records  9.5/s  0:06 left  <detail>".
  static std::string Line(std::int64_t done, std::int64_t total, const std::string& unit, double per_second,
                          const std::string& detail);

 private:
  void Draw();

  std::ostream& err_;
  Style style_;
  bool terminal_;
  std::string unit_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_;
  Clock::time_point stage_start_;  // of the rate and the time left
  Clock::time_point drawn_at_{};
  bool drawn_ = false;    // anything drawn yet
  bool pending_ = false;  // an update not drawn yet
  std::int64_t done_ = 0;
  std::int64_t total_ = 0;
  std::string detail_;
};

}  // namespace kavron::cli
