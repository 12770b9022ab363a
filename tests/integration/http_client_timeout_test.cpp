// The HTTP client's receive timeout against peers on raw sockets: a silence as long as
// the timeout ends the call with libcurl's words for it, wherever in the reply it falls;
// a reply that keeps coming is never cut, however long it takes in all.
#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/error.h"
#include "platform/http_client.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/network/socket_peer.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kBody = "<reply><a>steady</a></reply>";

std::string Head() {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(std::string(kBody).size()) +
         "\r\n\r\n";
}

// The body on success, else the error's message.
std::string Outcome(const std::string& url) {
  HttpClient http;
  http.SetReceiveTimeout(1s);
  try {
    return http.Post(url, "<request/>", {{"Content-Type", "text/xml"}}).body;
  } catch (const Error& error) {
    return error.what();
  }
}

TEST(HttpClientReceiveTimeout, AReplyThatKeepsComingIsReceivedWhole) {
  // Five pieces 300 ms apart: half as long again as the timeout in all, never a second
  // of silence.
  SocketPeer peer([](int fd) {
    HttpRequestReader reader(fd);
    if (!reader.Next() || !SendAll(fd, Head())) return;
    const std::string body = kBody;
    for (std::size_t at = 0; at < body.size(); at += 6) {
      std::this_thread::sleep_for(300ms);
      if (!SendAll(fd, body.substr(at, 6))) return;
    }
  });
  EXPECT_EQ(Outcome(peer.Url("/")), kBody);
}

TEST(HttpClientReceiveTimeout, ASilenceInTheMiddleOfTheReplyEndsTheCall) {
  SocketPeer peer([](int fd) {
    HttpRequestReader reader(fd);
    if (!reader.Next() || !SendAll(fd, Head() + std::string(kBody).substr(0, 7))) return;
    // Silent until the client gives up and closes (or ten seconds, so that a client
    // that waits on fails the test instead of hanging it).
    pollfd closed{fd, POLLIN, 0};
    ::poll(&closed, 1, 10'000);
  });
  EXPECT_EQ(Outcome(peer.Url("/")), "Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds");
}

}  // namespace
}  // namespace kavron::testing
