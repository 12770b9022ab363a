// What a failed call says of its request: whether it had begun to go out (the peer may
// have it) or not, from libcurl's state, and the system's reason of the step that failed
// as the details, never a later step's or an earlier call's.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/error.h"
#include "platform/http_client.h"
#include "tests/support/network/failing_peer.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/network/test_certificates.h"
#include "tests/support/network/trickling_peer.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;
using Scheme = FailingPeer::Scheme;
using After = FailingPeer::After;

struct Failure {
  std::string message;
  std::string details;
  Delivery delivery = Delivery::kUntold;
};

// The failure of a post to url on http; nothing when the post succeeded.
std::optional<Failure> FailureOf(HttpClient& http, const std::string& url) {
  try {
    http.Post(url, "<request/>", {{"Content-Type", "text/xml"}});
    return std::nullopt;
  } catch (const Error& error) {
    return Failure{error.what(), error.Details(), error.RequestDelivery()};
  }
}

const char* Named(Delivery delivery) {
  switch (delivery) {
    case Delivery::kUntold:
      return "untold";
    case Delivery::kNothingSent:
      return "nothing sent";
    case Delivery::kMaybeReceived:
      return "maybe received";
  }
  return "?";
}

class HttpClientDelivery : public ::testing::Test {
 protected:
  HttpClientDelivery() {
    http_.SetExtraCaBundle(SharedTestCertificates().CaFile().native());
    http_.SetReceiveTimeout(1s);
  }

  HttpClient http_;
};

TEST_F(HttpClientDelivery, EachFailureSaysWhetherTheRequestHadGoneOutAndTheFailingStepsReason) {
  FailingPeer reset_http(Scheme::kHttp, After::kReset);
  FailingPeer reset_https(Scheme::kHttps, After::kReset);
  FailingPeer silent_https(Scheme::kHttps, After::kSilence);
  FailingPeer truncated(Scheme::kHttp, After::kTruncatedReply);
  TricklingPeer trickling(CannedHttpReply(200, "OK", "text/xml", std::string(2000, 'x')), 20, 200ms);
  SandboxRunner untrusted(SandboxRunner::Serve::kHttps, SharedTestCertificates().Untrusted());
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/";
  const struct {
    const char* name;
    std::string url;
    std::string message;  // "" for any
    Delivery delivery;
    std::string details;
    // Longer than the receive timeout, which it would end first, but for the case that
    // reaches it.
    std::chrono::seconds call_limit = 2s;
  } cases[] = {
      {"a reset after the request", reset_http.Url("/"), "Recv failure: Connection reset by peer",
       Delivery::kMaybeReceived, "System error: Connection reset by peer"},
      // The TLS close of the broken connection fails too, with "Broken pipe": not the
      // reason of the failure.
      {"a reset after the request, over HTTPS", reset_https.Url("/"), "Recv failure: Connection reset by peer",
       Delivery::kMaybeReceived, "System error: Connection reset by peer"},
      {"a silence after the request", silent_https.Url("/"),
       "Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds", Delivery::kMaybeReceived, ""},
      {"a reply cut short", truncated.Url("/"), "", Delivery::kMaybeReceived, ""},
      {"the call limit", trickling.Url("/"), "The call was ended after 1 second without a complete reply",
       Delivery::kMaybeReceived, "", 1s},
      {"a refused connection", refused, "", Delivery::kNothingSent, "System error: Connection refused"},
      // After a reset and a refusal on the same client: their reasons are not this one's.
      {"a certificate refused", untrusted.HttpsTransactUrl(),
       "SSL certificate problem: unable to get local issuer certificate", Delivery::kNothingSent, ""},
      {"an unknown host", "https://nosuch-gateway.invalid/", "Could not resolve host: nosuch-gateway.invalid",
       Delivery::kNothingSent, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    http_.SetCallLimit(c.call_limit);
    const std::optional<Failure> failure = FailureOf(http_, c.url);
    ASSERT_TRUE(failure);
    if (!c.message.empty()) {
      EXPECT_EQ(failure->message, c.message);
    }
    EXPECT_STREQ(Named(failure->delivery), Named(c.delivery));
    EXPECT_EQ(failure->details, c.details);
  }
  EXPECT_EQ(reset_http.Requests(), 1);
  EXPECT_EQ(reset_https.Requests(), 1);
  EXPECT_EQ(truncated.Requests(), 1);
}

}  // namespace
}  // namespace kavron::testing
