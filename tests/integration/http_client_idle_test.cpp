// A kept-alive HTTPS connection that the server closed while it was idle: the next post,
// after a pause such as an operator makes, gets its answer on a fresh connection.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/http_client.h"
#include "tests/support/sandbox_runner.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;

// The sandbox closes a connection idle for 5 seconds, sending TLS's close alert first,
// which libcurl's check of a kept-alive connection takes for data: the connection looks
// alive. Without a limit on the idle age the request went out on it and the call ended
// with "Empty reply from server".
TEST(HttpClientIdle, PostAfterTheServerClosedTheIdleConnection) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttps);
  HttpClient http;
  http.SetExtraCaBundle(SandboxRunner::CaFile().string());
  const std::vector<HttpHeader> headers = {{"Content-Type", "text/xml"}};
  EXPECT_EQ(http.Post(sandbox.HttpsReportsUrl(), "<a/>", headers).status, 500);  // a fault: no envelope
  std::this_thread::sleep_for(5500ms);
  EXPECT_EQ(http.Post(sandbox.HttpsReportsUrl(), "<a/>", headers).status, 500);
  EXPECT_EQ(sandbox.Received().size(), 2u);
}

}  // namespace
}  // namespace kavron::testing
