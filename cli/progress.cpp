/*
 * Keeps the latest counts of a run and writes them as one redrawn terminal line or as occasional
 * plain lines. Unless the style is kNone, Update stores what it is given but draws only once
 * enough time has passed, so the stored state can be newer than the shown one. Draw formats that
 * state and marks it shown; Finish uses it for a remainder, Message to restore the bar.
 */
#include "cli/progress.h"

#include <cmath>
#include <ostream>

namespace kavron::cli {

namespace {

// "m:ss", or "h:mm:ss" from an hour on.
std::string Duration(std::int64_t seconds) {
  const auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  const std::int64_t hours = seconds / 3600;
  // 3725 seconds are 62 minutes, so 2 here after the hour, and the text is "1:02:05".
  const std::int64_t minutes = seconds / 60 % 60;
  if (hours > 0) return std::to_string(hours) + ":" + two(minutes) + ":" + two(seconds % 60);
  return std::to_string(minutes) + ":" + two(seconds % 60);
}

std::string Rate(double per_second) {
  // Rounding once, before the split, lets a carry reach the whole part: 9.96 gives 100 tenths,
  // "10.0/s".
  const double tenths = std::round(per_second * 10);
  return std::to_string(static_cast<std::int64_t>(tenths) / 10) + "." +
         std::to_string(static_cast<std::int64_t>(tenths) % 10) + "/s";
}

}  // namespace

// Members initialise in declaration order, so now_ must stay declared before start_, and start_
// before stage_start_.
Progress::Progress(std::ostream& err, Style style, std::string unit, std::function<Clock::time_point()> now)
    : err_(err),
      style_(style),
      terminal_(style == Style::kBar),
      unit_(std::move(unit)),
      now_(std::move(now)),
      start_(now_()),
      stage_start_(start_) {}

Progress::Progress(const Console& console, std::string unit)
    : Progress(console.err,
               console.quiet             ? Style::kNone
               : console.err_is_terminal ? Style::kBar
                                         : Style::kLines,
               std::move(unit)) {}

std::string Progress::Line(std::int64_t done, std::int64_t total, const std::string& unit, double per_second,
                           const std::string& detail) {
  std::string line;
  if (total > 0) {
    // 45 of 100 fills 13 of 30 places. The cap keeps the count of dots below from going negative
    // when done exceeds total.
    const std::int64_t filled = std::min<std::int64_t>(kBarWidth, done * kBarWidth / total);
    line += "[" + std::string(static_cast<std::size_t>(filled), '#') +
            std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
    line += std::to_string(done) + "/" + std::to_string(total) + " " + unit;
  } else {
    line += std::to_string(done) + " " + unit;
  }
  if (per_second > 0) {
    line += "  " + Rate(per_second);
    if (total > done) {
      // Rounded up: 55 units at 9.5/s take 5.8 seconds, shown as 0:06.
      line += "  " + Duration(static_cast<std::int64_t>(std::ceil((total - done) / per_second))) + " left";
    }
  }
  if (!detail.empty()) line += "  " + detail;
  return line;
}

void Progress::Update(std::int64_t done, std::int64_t total, const std::string& detail) {
  if (style_ == Style::kNone) return;
  done_ = done;
  total_ = total;
  detail_ = detail;
  pending_ = true;
  const Clock::time_point now = now_();
  const Clock::duration interval = terminal_ ? Clock::duration(kTerminalInterval) : Clock::duration(kPlainInterval);
  if (drawn_ ? now - drawn_at_ >= interval : now - start_ >= kFirstDrawAfter) Draw();
}

void Progress::NextStage(std::string unit) {
  unit_ = std::move(unit);
  stage_start_ = now_();
  done_ = 0;
  total_ = 0;
  detail_.clear();
  // Drops an undrawn count of the old stage, which Finish would otherwise show as 0 of the new
  // unit.
  pending_ = false;
}

void Progress::Message(const std::string& text) {
  if (terminal_ && drawn_) err_ << "\r\x1b[K";
  err_ << text << '\n' << std::flush;
  if (terminal_ && drawn_) Draw();
}

void Progress::Finish() {
  // A run that has drawn nothing stays silent here, however many updates are pending.
  if (drawn_ && pending_) Draw();
  if (terminal_ && drawn_) err_ << '\n' << std::flush;
}

void Progress::Draw() {
  const Clock::time_point now = now_();
  const double seconds = std::chrono::duration<double>(now - stage_start_).count();
  // A rate of 0 makes Line leave out both the rate and the time left.
  const double per_second = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
  const std::string line = Line(done_, total_, unit_, per_second, detail_);
  if (terminal_) {
    err_ << '\r' << line << "\x1b[K" << std::flush;  // erase what a longer line left
  } else {
    err_ << line << '\n' << std::flush;
  }
  drawn_ = true;
  drawn_at_ = now;
  pending_ = false;
}

}  // namespace kavron::cli
