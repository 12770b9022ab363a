#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/http_client.h"
#include "services/http_req_resp.h"
#include "services/transact_envelopes.h"
#include "tests/support/silent_peer.h"

namespace kavron {
namespace {

using ::testing::MatchesRegex;

// A loopback port that nothing listens on: bound once, then released.
int ClosedPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ::close(s);
  return ntohs(address.sin_port);
}

std::string RawPostError(const std::string& url, std::chrono::seconds receive_timeout = std::chrono::seconds(5)) {
  services::HttpReqResp raw;
  raw.SetURL(url);
  raw.SetUseUTF8(true);
  raw.Http().SetReceiveTimeout(receive_timeout);
  try {
    raw.Execute(services::PostXMLEnvelope);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(HttpTransportFailures, RefusedConnectionGivesTheTransportsMessage) {
  const int port = ClosedPort();
  EXPECT_THAT(RawPostError("http://127.0.0.1:" + std::to_string(port) + "/wswebservices/transact.asmx"),
              MatchesRegex("Failed to connect to 127\\.0\\.0\\.1 port " + std::to_string(port) +
                           " after [0-9]+ ms: Couldn't connect to server"));
}

TEST(HttpTransportFailures, UnknownHostGivesTheTransportsMessage) {
  EXPECT_EQ(RawPostError("https://nosuch-gateway.invalid/wswebservices/transact.asmx"),
            "Could not resolve host: nosuch-gateway.invalid");
}

TEST(HttpTransportFailures, SilentPeerEndsByTheReceiveTimeout) {
  testing::SilentPeer peer;
  EXPECT_EQ(RawPostError(peer.Url("/wswebservices/transact.asmx"), std::chrono::seconds(1)),
            "Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds");
}

TEST(HttpTransportFailures, OnlyHttpAndHttpsAreSpoken) {
  EXPECT_EQ(RawPostError("file:///etc/passwd"), "Protocol \"file\" not supported or disabled in libcurl");
}

}  // namespace
}  // namespace kavron
