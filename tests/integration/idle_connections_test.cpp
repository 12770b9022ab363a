// Kept-alive connections after a pause, on both client paths: a connection the server
// closed while it was idle (with a TLS close_notify, as the sandbox does, or without one)
// or one idle for the client's reuse limit never carries the next call; calls one after
// another still share one connection.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/network/recording_peer.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/network/test_certificates.h"
#include "tests/support/network/tls_peer.h"
#include "tests/support/transact_clients.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPath = "/wswebservices/transact.asmx";
constexpr const char* kReplyBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soap:Body><PostXMLResponse><PostXMLResult><reply><a>1</a></reply></PostXMLResult></PostXMLResponse>"
    "</soap:Body></soap:Envelope>";

std::string CannedPostXmlReply() { return CannedHttpReply(200, "OK", "text/xml; charset=utf-8", kReplyBody); }

class IdleConnections : public ::testing::TestWithParam<ClientPath> {
 protected:
  IdleConnections() { clients_.TrustCa(SharedTestCertificates().CaFile()); }

  ClientPath Path() const { return GetParam(); }

  TransactClients clients_;
};

// The demo's failure: a sale, a pause past the sandbox's idle timeout (but within the
// client's reuse limit), and the next call found the closed connection. Over HTTPS and
// HTTP at once, a sandbox each: one pause closes both connections.
TEST_P(IdleConnections, ACallAfterThePauseThatClosedTheConnectionIsServed) {
  SandboxRunner https(SandboxRunner::Serve::kHttps, 1s);
  SandboxRunner http(SandboxRunner::Serve::kHttp, 1s);
  const struct {
    const char* name;
    SandboxRunner& sandbox;
    std::string url;
  } cases[] = {{"HTTPS", https, https.HttpsTransactUrl()}, {"HTTP", http, http.HttpTransactUrl()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(clients_.PostXML(Path(), c.url).error, "");
  }
  std::this_thread::sleep_for(1500ms);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clients_.CloseBatch(Path(), c.url).error, "");
    // The close ran, and closed the sale's batch.
    const sandbox::SiteState site = c.sandbox.Site(228226448);
    ASSERT_EQ(site.history.size(), 1u);
    EXPECT_EQ(site.history.back().entries.size(), 1u);
  }
}

TEST_P(IdleConnections, APeerThatDropsIdleConnectionsWithoutCloseNotifyGetsTheNextCallOnAFreshOne) {
  TlsPeer peer(CannedPostXmlReply(), 300ms);
  ASSERT_EQ(clients_.PostXML(Path(), peer.Url(kPath)).error, "");
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(clients_.PostXML(Path(), peer.Url(kPath)).error, "");
  EXPECT_EQ(peer.Connections(), 2);
  EXPECT_EQ(peer.Requests(), 2);
}

TEST_P(IdleConnections, AConnectionIdleForTheReuseLimitIsLeftForAFreshOne) {
  TlsPeer peer(CannedPostXmlReply(), 60s);  // keeps every connection open
  clients_.SetIdleReuseLimit(1s);
  ASSERT_EQ(clients_.PostXML(Path(), peer.Url(kPath)).error, "");
  ASSERT_EQ(clients_.PostXML(Path(), peer.Url(kPath)).error, "");
  EXPECT_EQ(peer.Connections(), 1);  // one after another: one connection
  std::this_thread::sleep_for(1100ms);
  ASSERT_EQ(clients_.PostXML(Path(), peer.Url(kPath)).error, "");
  EXPECT_EQ(peer.Connections(), 2);
  EXPECT_EQ(peer.Requests(), 3);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, IdleConnections, ::testing::Values(ClientPath::kTyped, ClientPath::kRaw),
                         [](const ::testing::TestParamInfo<ClientPath>& info) {
                           return std::string(PathName(info.param));
                         });

}  // namespace
}  // namespace kavron::testing
