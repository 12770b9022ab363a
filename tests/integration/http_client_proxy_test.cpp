// Calls through the proxy the standard environment variables name: the request goes to
// the proxy, no_proxy sends it direct, and a failure through a proxy names the proxy in
// its details.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/network/recording_peer.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/scoped_env.h"
#include "tests/support/transact_clients.h"

namespace kavron::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Every proxy variable unset for the test, so the machine's own do not count.
class HttpClientProxy : public ::testing::Test {
 protected:
  ScopedEnv vars_[8] = {{"http_proxy", nullptr}, {"https_proxy", nullptr}, {"HTTPS_PROXY", nullptr},
                        {"all_proxy", nullptr},  {"ALL_PROXY", nullptr},   {"no_proxy", nullptr},
                        {"NO_PROXY", nullptr},   {"HTTP_PROXY", nullptr}};
  TransactClients clients_;
};

TEST_F(HttpClientProxy, AnHttpCallGoesToTheProxyWithTheWholeUrl) {
  RecordingPeer proxy(CannedHttpReply(200, "OK", "text/xml; charset=utf-8", "<reply/>"));
  const ScopedEnv http_proxy("http_proxy", proxy.Url().c_str());
  const CallOutcome outcome =
      clients_.PostXML(ClientPath::kRaw, "http://gateway.invalid:8080/wswebservices/transact.asmx");
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.text, "<reply/>");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].parsed.request_line,
            "POST http://gateway.invalid:8080/wswebservices/transact.asmx HTTP/1.1");
  EXPECT_EQ(proxy.Requests()[0].parsed.Header("Host"), "gateway.invalid:8080");
  EXPECT_EQ(proxy.Requests()[0].parsed.Header("User-Agent"), ClientUserAgent());
}

TEST_F(HttpClientProxy, AFailureThroughAProxyNamesItInTheDetails) {
  const int closed = ClosedLoopbackPort();
  const std::string proxy = "http://me:s3cret@127.0.0.1:" + std::to_string(closed);
  const ScopedEnv https_proxy("https_proxy", proxy.c_str());
  for (const ClientPath path : {ClientPath::kRaw, ClientPath::kTyped}) {
    SCOPED_TRACE(PathName(path));
    const CallOutcome outcome = clients_.PostXML(path, "https://gateway.invalid/wswebservices/transact.asmx");
    EXPECT_THAT(outcome.error, StartsWith("Failed to connect to 127.0.0.1 port " + std::to_string(closed)));
    EXPECT_THAT(outcome.details, HasSubstr("\nSystem error: Connection refused\n"));
    EXPECT_THAT(outcome.details,
                EndsWith("\nProxy: http://me:********@127.0.0.1:" + std::to_string(closed) + " (from https_proxy)"));
    EXPECT_THAT(outcome.details, Not(HasSubstr("s3cret")));
  }
}

TEST_F(HttpClientProxy, NoProxyGoesDirectAndADirectFailureNamesNoProxy) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttps);
  clients_.TrustCa(SandboxRunner::CaFile());
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
  const ScopedEnv https_proxy("https_proxy", nowhere.c_str());
  {
    const ScopedEnv no_proxy("no_proxy", "localhost, 127.0.0.1");
    EXPECT_EQ(clients_.PostXML(ClientPath::kRaw, sandbox.HttpsTransactUrl()).error, "");
    EXPECT_EQ(sandbox.Received().size(), 1u);
  }
  const ScopedEnv no_proxy("no_proxy", "*");
  const std::string closed_url = "https://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/x";
  const CallOutcome direct = clients_.PostXML(ClientPath::kRaw, closed_url);
  EXPECT_THAT(direct.error, StartsWith("Failed to connect to 127.0.0.1 port"));
  EXPECT_THAT(direct.details, Not(HasSubstr("Proxy")));
}

}  // namespace
}  // namespace kavron::testing
