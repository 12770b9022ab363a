// The progress display: a bar redrawn in place on a terminal, plain lines now and then
// elsewhere, with the rate and the time left.
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kavron::cli {
namespace {

using namespace std::chrono_literals;

class FakeClock {
 public:
  Progress::Clock::time_point Now() const { return now_; }
  void Advance(Progress::Clock::duration by) { now_ += by; }

 private:
  Progress::Clock::time_point now_{};
};

TEST(Progress, Lines) {
  EXPECT_EQ(Progress::Line(0, 100, "records", 0, ""), "[..............................] 0/100 records");
  EXPECT_EQ(Progress::Line(45, 100, "records", 9.5, "Accepted 45"),
            "[#############.................] 45/100 records  9.5/s  0:06 left  Accepted 45");
  EXPECT_EQ(Progress::Line(100, 100, "records", 2000, ""),
            "[##############################] 100/100 records  2000.0/s");
  EXPECT_EQ(Progress::Line(10, 40000, "records", 1, ""),
            "[..............................] 10/40000 records  1.0/s  11:06:30 left");
  EXPECT_EQ(Progress::Line(1234, 0, "records", 61.25, ""), "1234 records  61.3/s");
}

TEST(Progress, AShortRunShowsNone) {
  FakeClock clock;
  std::ostringstream err;
  Progress progress(err, Progress::Style::kBar, "records", [&] { return clock.Now(); });
  progress.Update(1, 2, "");
  clock.Advance(900ms);
  progress.Update(2, 2, "");
  progress.Finish();
  EXPECT_EQ(err.str(), "");
}

TEST(Progress, OnATerminalOneLineRedrawnInPlaceAtMostEveryTenthOfASecond) {
  FakeClock clock;
  std::ostringstream err;
  Progress progress(err, Progress::Style::kBar, "records", [&] { return clock.Now(); });
  clock.Advance(1s);
  progress.Update(1, 4, "");  // the first is drawn at once
  clock.Advance(50ms);
  progress.Update(2, 4, "");  // too soon
  clock.Advance(50ms);
  progress.Update(3, 4, "");
  progress.Message("Transaction Error: 12 response: Invalid Card");
  progress.Update(4, 4, "");  // too soon: drawn by Finish
  progress.Finish();
  EXPECT_EQ(err.str(),
            "\r[#######.......................] 1/4 records  1.0/s  0:03 left\x1b[K"
            "\r[######################........] 3/4 records  2.7/s  0:01 left\x1b[K"
            "\r\x1b[KTransaction Error: 12 response: Invalid Card\n"
            "\r[######################........] 3/4 records  2.7/s  0:01 left\x1b[K"
            "\r[##############################] 4/4 records  3.6/s\x1b[K\n");
}

TEST(Progress, ElsewherePlainLinesEveryFiveSeconds) {
  FakeClock clock;
  std::ostringstream err;
  Progress progress(err, Progress::Style::kLines, "records", [&] { return clock.Now(); });
  for (int done = 1; done <= 12; ++done) {
    clock.Advance(1s);
    progress.Update(done, 12, "");
  }
  progress.Message("a message");
  progress.Finish();
  EXPECT_EQ(err.str(),
            "[##............................] 1/12 records  1.0/s  0:11 left\n"
            "[###############...............] 6/12 records  1.0/s  0:06 left\n"
            "[###########################...] 11/12 records  1.0/s  0:01 left\n"
            "a message\n"
            "[##############################] 12/12 records  1.0/s\n");
}

// --quiet: no progress at all, however long the run; a message still shows.
TEST(Progress, QuietDrawsNothingButItsMessages) {
  FakeClock clock;
  std::ostringstream err;
  Progress progress(err, Progress::Style::kNone, "records", [&] { return clock.Now(); });
  for (int done = 1; done <= 12; ++done) {
    clock.Advance(1s);
    progress.Update(done, 12, "");
  }
  progress.Message("a message");
  progress.Finish();
  EXPECT_EQ(err.str(), "a message\n");
}

// A report counts the records it finds, then those it lays out: each stage its own
// rate, one line on a terminal.
TEST(Progress, ANextStageHasARateOfItsOwn) {
  FakeClock clock;
  std::ostringstream err;
  Progress progress(err, Progress::Style::kBar, "records found", [&] { return clock.Now(); });
  clock.Advance(500ms);
  progress.Update(1000, 0, "");  // too soon for a first draw
  clock.Advance(500ms);
  progress.NextStage("records laid out");
  clock.Advance(100ms);
  progress.Update(10, 1000, "");  // a second after the start: drawn
  clock.Advance(900ms);
  progress.Update(100, 1000, "");
  progress.Finish();
  EXPECT_EQ(err.str(),
            "\r[..............................] 10/1000 records laid out  100.0/s  0:10 left\x1b[K"
            "\r[###...........................] 100/1000 records laid out  100.0/s  0:09 left\x1b[K\n");
}

}  // namespace
}  // namespace kavron::cli
