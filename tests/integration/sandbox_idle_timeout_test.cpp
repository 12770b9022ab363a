// The sandbox ends a kept-alive connection once it has waited its idle timeout for the
// next request: over HTTP with FIN, over HTTPS with a TLS close_notify and then FIN, at
// the timeout itself rather than when a next request comes.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "tests/support/network/idle_probe.h"
#include "tests/support/network/sandbox_runner.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;

TEST(SandboxIdleTimeout, ClosesAnIdleConnectionAtItsTimeoutOnBothListeners) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttpAndHttps, 1s);
  struct Case {
    const char* name;
    int port;
    std::filesystem::path ca_file;
  } cases[] = {{"HTTPS", sandbox.HttpsPort(), SandboxRunner::CaFile()}, {"HTTP", sandbox.HttpPort(), ""}};
  // Both at once, each on a thread of its own.
  std::vector<std::future<IdleClose>> closes;
  for (const Case& c : cases) closes.push_back(std::async(std::launch::async, AwaitIdleClose, c.port, c.ca_file, 4s));
  for (std::size_t i = 0; i < closes.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const IdleClose close = closes[i].get();
    EXPECT_TRUE(close.ended);
    EXPECT_EQ(close.close_notify, !c.ca_file.empty());
    EXPECT_GE(close.after, 900ms);
    EXPECT_LT(close.after, 3s);  // the timeout given, not the default of five seconds
  }
}

TEST(SandboxIdleTimeout, IsASecondOrMore) {
  EXPECT_THROW(sandbox::SandboxServer(sandbox::ServerOptions{.idle_timeout = 0s}), Error);
}

}  // namespace
}  // namespace kavron::testing
