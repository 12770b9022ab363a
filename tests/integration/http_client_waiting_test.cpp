// The HTTP client while a call waits: the whole-call limit ends a reply that trickles
// (or never comes) with its own message, the NetworkWait runs meanwhile and hears once
// of the end, it can give the call up (which then ends at once, saying whether the
// request had gone out), and the kept-alive connection still serves the next call.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/error.h"
#include "platform/http_client.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/network/silent_peer.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/network/stalled_connect_port.h"
#include "tests/support/network/trickling_peer.h"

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
  WaitChoice Waiting() override {
    ++waiting;
    if (ended > 0) waiting_after_end = true;
    return WaitChoice::kGoOn;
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

// Gives the call up at its turn-th turn.
class GivingUpWait final : public NetworkWait {
 public:
  explicit GivingUpWait(int turn) : turn_(turn) {}
  WaitChoice Waiting() override { return ++turns == turn_ ? WaitChoice::kGiveUp : WaitChoice::kGoOn; }
  void WaitEnded() override { ++ended; }

  int turns = 0;
  int ended = 0;

 private:
  int turn_;
};

TEST(HttpClientNetworkWait, AGivenUpCallEndsAtOnceSayingWhetherItsRequestHadGoneOut) {
  SilentPeer silent;
  StalledConnectPort stalled;
  const struct {
    const char* name;
    std::string url;
    Delivery delivery;
  } cases[] = {
      {"the request read, never answered", silent.Url("/"), Delivery::kMaybeReceived},
      {"the connection never made", stalled.Url("/"), Delivery::kNothingSent},
      {"the TLS handshake never answered", "https://127.0.0.1:" + std::to_string(silent.Port()) + "/",
       Delivery::kNothingSent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClient http;
    GivingUpWait wait(3);
    http.SetNetworkWait(&wait);
    try {
      http.Post(c.url, "<request/>", {{"Content-Type", "text/xml"}});
      ADD_FAILURE() << "the call did not fail";
    } catch (const CallGivenUp& error) {
      EXPECT_STREQ(error.what(), "The call was given up before its reply came");
      EXPECT_EQ(error.RequestDelivery(), c.delivery);
    }
    EXPECT_EQ(wait.turns, 3) << "the call waited on after it was given up";
    EXPECT_EQ(wait.ended, 1);
  }
}

TEST(HttpClientNetworkWait, AGivenUpCallClosesItsConnectionAndTheNextGoesOnAFreshOne) {
  std::atomic<int> connections = 0;
  std::atomic<bool> first_closed = false;
  const std::string reply = CannedHttpReply(200, "OK", "text/xml", kBody);
  SocketPeer peer([&](int fd) {
    HttpRequestReader reader(fd);
    if (++connections == 1) {
      if (!reader.Next()) return;
      char byte = 0;
      first_closed = ::recv(fd, &byte, 1, 0) == 0;  // never answered: until the client goes
      return;
    }
    while (reader.Next()) {
      if (!SendAll(fd, reply)) return;
    }
  });
  HttpClient http;
  GivingUpWait wait(5);
  http.SetNetworkWait(&wait);
  EXPECT_EQ(Outcome(http, peer.Url("/")), "The call was given up before its reply came");
  EXPECT_EQ(Outcome(http, peer.Url("/")), kBody);
  EXPECT_EQ(connections, 2);
  for (int i = 0; i < 200 && !first_closed; ++i) std::this_thread::sleep_for(10ms);  // the peer's thread
  EXPECT_TRUE(first_closed);
}

TEST(HttpClientNetworkWait, ACallStartedWhileTheClientWaitsIsRefused) {
  TricklingPeer slow(CannedHttpReply(200, "OK", "text/xml", kBody), 40, 100ms);
  HttpClient http;
  struct Nesting final : NetworkWait {
    HttpClient* http;
    std::string url;
    std::string nested;
    WaitChoice Waiting() override {
      if (nested.empty()) nested = Outcome(*http, url);
      return WaitChoice::kGoOn;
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
