// SIGTERM, SIGHUP and SIGINT as the program's StopSignals turns them into received().
#include "windows/main/stop_signals.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace kavron::testing {
namespace {

using Handler = void (*)(int);

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Passing a null new action makes sigaction only report the current disposition, so asking changes
// nothing; SIG_DFL and SIG_IGN come back as handler values too.
Handler HandlerOf(int signal_number) {
  struct sigaction action {};
  ::sigaction(signal_number, nullptr, &action);
  return action.sa_handler;
}

TEST(StopSignals, FirstSignalArrivesThroughTheEventLoopAndTheNextEndsTheProgram) {
  for (const int signal_number : kStopSignals) {
    SCOPED_TRACE(signal_number);
    StopSignals stop_signals;
    QSignalSpy received(&stop_signals, &StopSignals::received);
    // raise returns only after the handler has run, so a count still at 0 shows that the handler
    // itself emitted nothing.
    ASSERT_EQ(::raise(signal_number), 0);
    EXPECT_EQ(received.count(), 0) << "not from inside the signal handler";
    EXPECT_TRUE(received.wait(5000));
    EXPECT_EQ(received.count(), 1);
    // One signal resets all three, so a SIGINT after a SIGTERM also ends the process.
    for (const int then : kStopSignals) EXPECT_EQ(HandlerOf(then), SIG_DFL) << then;
  }
}

TEST(StopSignals, HandlersGoWithTheObject) {
  {
    StopSignals stop_signals;
    for (const int signal_number : kStopSignals) EXPECT_NE(HandlerOf(signal_number), SIG_DFL) << signal_number;
  }
  // No signal was raised here, so the defaults can only have come back through the destructor.
  for (const int signal_number : kStopSignals) EXPECT_EQ(HandlerOf(signal_number), SIG_DFL) << signal_number;
}

// Started with hangups ignored (nohup), the program keeps ignoring them.
TEST(StopSignals, ASignalIgnoredAtTheStartStaysIgnored) {
  ::signal(SIGHUP, SIG_IGN);
  {
    StopSignals stop_signals;
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
  }
  // Destruction must leave the ignored signal ignored, not reset it to the default.
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  ::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace kavron::testing
