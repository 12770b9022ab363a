// The HTTP client while a call waits: the whole-call limit ends a reply that trickles
// (or never comes) with its own message, the NetworkWait runs meanwhile and hears once
// of the end, and the kept-alive connection still serves the next call.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "platform/error.h"
#include "platform/http_client.h"
#include "tests/support/recording_peer.h"
#include "tests/support/silent_peer.h"
#include "tests/support/socket_peer.h"
#include "tests/support/trickling_peer.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;

const std::string kBody = "<reply><a>trickled</a></reply>";

// The body on success, else the error's message.
std::string Outcome(HttpClient& http, const std::string& url) {
  try {
    return http.Post(url, "<request/>", {{"Content-Type", "text/xml"}}).body;
  } catch (const Error& error) {
    return error.what();
  }
}

class CountingWait final : public NetworkWait {
 public:
  void Waiting() override {
    ++waiting;
    if (ended > 0) waiting_after_end = true;
  }
  void WaitEnded() override { ++ended; }

  int waiting = 0;
  int ended = 0;
  bool waiting_after_end = false;
};

TEST(HttpClientCallLimit, AReplyTricklingInEndsTheCallAtTheLimit) {
  // 2 bytes every 250 ms: 15 s for the whole reply, never a silence the receive
  // timeout would notice.
  TricklingPeer peer(CannedHttpReply(200, "OK", "text/xml", kBody), 2, 250ms);
  HttpClient http;
  http.SetCallLimit(1s);
  EXPECT_EQ(Outcome(http, peer.Url("/")), "The call was ended after 1 second without a complete reply");
}

TEST(HttpClientCallLimit, EndsASilentCallBeforeALongerReceiveTimeout) {
  SilentPeer peer;
  HttpClient http;
  http.SetCallLimit(2s);
  EXPECT_EQ(Outcome(http, peer.Url("/")), "The call was ended after 2 seconds without a complete reply");
}

TEST(HttpClientCallLimit, AReplyCompleteWithinTheLimitIsReceivedWhole) {
  TricklingPeer peer(CannedHttpReply(200, "OK", "text/xml", kBody), 40, 100ms);  // about 0.3 s in all
  HttpClient http;
  http.SetCallLimit(10s);
  EXPECT_EQ(Outcome(http, peer.Url("/")), kBody);
}

TEST(HttpClientNetworkWait, RunsWhileACallWaitsAndHearsOnceOfItsEnd) {
  SilentPeer silent;
  TricklingPeer slow(CannedHttpReply(200, "OK", "text/xml", kBody), 40, 100ms);
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "ended by the limit" : "ended by the reply");
    HttpClient http;
    http.SetCallLimit(fails ? 1s : 10s);
    CountingWait wait;
    http.SetNetworkWait(&wait);
    EXPECT_EQ(Outcome(http, fails ? silent.Url("/") : slow.Url("/")),
              fails ? "The call was ended after 1 second without a complete reply" : kBody);
    EXPECT_GT(wait.waiting, 1);
    EXPECT_EQ(wait.ended, 1);
    EXPECT_FALSE(wait.waiting_after_end);
  }
}

TEST(HttpClientNetworkWait, ACallStartedWhileTheClientWaitsIsRefused) {
  TricklingPeer slow(CannedHttpReply(200, "OK", "text/xml", kBody), 40, 100ms);
  HttpClient http;
  struct Nesting final : NetworkWait {
    HttpClient* http;
    std::string url;
    std::string nested;
    void Waiting() override {
      if (nested.empty()) nested = Outcome(*http, url);
    }
    void WaitEnded() override {}
  } wait;
  wait.http = &http;
  wait.url = slow.Url("/");
  http.SetNetworkWait(&wait);
  EXPECT_EQ(Outcome(http, slow.Url("/")), kBody);
  EXPECT_EQ(wait.nested, "The HTTP client is busy with another call");
}

TEST(HttpClientNetworkWait, CallsOneAfterAnotherShareOneConnection) {
  std::atomic<int> connections = 0;
  const std::string reply = CannedHttpReply(200, "OK", "text/xml", kBody);
  SocketPeer peer([&](int fd) {
    ++connections;
    HttpRequestReader reader(fd);
    while (reader.Next()) {
      if (!SendAll(fd, reply)) return;
    }
  });
  HttpClient http;
  CountingWait wait;
  http.SetNetworkWait(&wait);
  for (int call = 0; call < 3; ++call) EXPECT_EQ(Outcome(http, peer.Url("/")), kBody);
  EXPECT_EQ(connections, 1);
}

}  // namespace
}  // namespace kavron::testing
