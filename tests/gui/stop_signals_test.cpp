// SIGTERM and SIGINT as the program's StopSignals turns them into received().
#include "app/stop_signals.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace kavron::testing {
namespace {

using Handler = void (*)(int);

Handler HandlerOf(int signal_number) {
  struct sigaction action {};
  ::sigaction(signal_number, nullptr, &action);
  return action.sa_handler;
}

TEST(StopSignals, FirstSignalArrivesThroughTheEventLoopAndTheNextEndsTheProgram) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal_number);
    StopSignals stop_signals;
    QSignalSpy received(&stop_signals, &StopSignals::received);
    ASSERT_EQ(::raise(signal_number), 0);
    EXPECT_EQ(received.count(), 0) << "not from inside the signal handler";
    EXPECT_TRUE(received.wait(5000));
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
  }
}

TEST(StopSignals, HandlersGoWithTheObject) {
  {
    StopSignals stop_signals;
    EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
    EXPECT_NE(HandlerOf(SIGINT), SIG_DFL);
  }
  EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
  EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
}

}  // namespace
}  // namespace kavron::testing
