#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/sandbox_runner.h"
#include "tests/support/silent_peer.h"
#include "tests/support/socket_peer.h"
#include "tests/support/test_certificates.h"
#include "tests/support/transact_clients.h"

// Every failure of a call to the transaction service, on both client paths, with the
// message the operator sees.
namespace kavron::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

class TransactFailures : public ::testing::TestWithParam<ClientPath> {
 protected:
  ClientPath Path() const { return GetParam(); }
  bool Typed() const { return GetParam() == ClientPath::kTyped; }

  SandboxRunner sandbox_;
  TransactClients clients_;
};

TEST_P(TransactFailures, RefusedConnection) {
  const int port = ClosedLoopbackPort();
  const CallOutcome outcome =
      clients_.PostXML(Path(), "http://127.0.0.1:" + std::to_string(port) + "/wswebservices/transact.asmx");
  EXPECT_THAT(outcome.error, MatchesRegex("Failed to connect to 127\\.0\\.0\\.1 port " + std::to_string(port) +
                                          " after [0-9]+ ms: Couldn't connect to server"));
}

TEST_P(TransactFailures, UnknownHost) {
  EXPECT_EQ(clients_.PostXML(Path(), "https://nosuch-gateway.invalid/wswebservices/transact.asmx").error,
            "Could not resolve host: nosuch-gateway.invalid");
}

TEST_P(TransactFailures, CertificateFromAnUntrustedCa) {
  SandboxRunner untrusted(SandboxRunner::Serve::kHttps, SharedTestCertificates().Untrusted());
  // Neither the system's authorities nor an extra bundle without its CA accept it.
  EXPECT_EQ(clients_.PostXML(Path(), untrusted.HttpsTransactUrl()).error,
            "SSL certificate problem: unable to get local issuer certificate");
  clients_.TrustCa(SharedTestCertificates().CaFile());
  EXPECT_EQ(clients_.PostXML(Path(), untrusted.HttpsTransactUrl()).error,
            "SSL certificate problem: unable to get local issuer certificate");
  EXPECT_TRUE(untrusted.Received().empty());
}

TEST_P(TransactFailures, CertificateForAnotherHost) {
  SandboxRunner other_host(SandboxRunner::Serve::kHttps, SharedTestCertificates().OtherHost());
  clients_.TrustCa(SharedTestCertificates().CaFile());
  EXPECT_EQ(clients_.PostXML(Path(), other_host.HttpsTransactUrl()).error,
            "SSL: no alternative certificate subject name matches target host name '127.0.0.1'");
  EXPECT_TRUE(other_host.Received().empty());
}

TEST_P(TransactFailures, HttpStatus404) {
  sandbox_.InjectFault({.status = 404});
  const std::string url = sandbox_.HttpTransactUrl();
  EXPECT_EQ(clients_.PostXML(Path(), url).error, "Not Found (404) - '" + url + "'");
}

TEST_P(TransactFailures, ContentTypeTextHtml) {
  sandbox_.InjectFault({.content_type = "text/html"});
  EXPECT_EQ(clients_.PostXML(Path(), sandbox_.HttpTransactUrl()).error,
            "Received content of invalid Content-Type setting: text/html - SOAP expects \"text/xml\"");
}

// A fault raises its text on both paths, whatever status it comes with: on the raw path
// too it is a failure, never a reply without an answer.
TEST_P(TransactFailures, SoapFault) {
  for (const std::optional<int> status : {std::optional<int>(), std::optional<int>(200)}) {
    SCOPED_TRACE(status.value_or(500));
    sandbox_.InjectFault({.status = status, .soap_fault = "Gateway busy"});
    const CallOutcome outcome = clients_.PostXML(Path(), sandbox_.HttpTransactUrl());
    EXPECT_EQ(outcome.error, "Gateway busy");
    EXPECT_EQ(outcome.text, "");
  }
}

// The sandbox's own faults for a request it cannot serve reach the operator the same way.
TEST_P(TransactFailures, MalformedRequestDocumentGetsTheSandboxsFault) {
  const CallOutcome outcome = clients_.PostXML(Path(), sandbox_.HttpTransactUrl(), "not a document");
  EXPECT_THAT(outcome.error, HasSubstr("XMLData is not a request document"));
}

// A connection that closes without a reply after the request went out is never answered
// by sending the request again: the gateway may already have taken the transaction.
TEST_P(TransactFailures, DroppedConnectionIsNotRetried) {
  ASSERT_EQ(clients_.PostXML(Path(), sandbox_.HttpTransactUrl()).error, "");  // the connection is now kept alive
  sandbox_.InjectFault({.drop_connection = true});
  EXPECT_EQ(clients_.CloseBatch(Path(), sandbox_.HttpTransactUrl()).error, "Empty reply from server");
  EXPECT_EQ(sandbox_.Received().size(), 2u);
  EXPECT_EQ(sandbox_.Site(228226448).history.size(), 1u);  // the close ran once
  // On a fresh connection the same failure reads the same.
  TransactClients fresh;
  sandbox_.InjectFault({.drop_connection = true});
  EXPECT_EQ(fresh.CloseBatch(Path(), sandbox_.HttpTransactUrl()).error, "Empty reply from server");
  EXPECT_EQ(sandbox_.Received().size(), 3u);
}

TEST_P(TransactFailures, PeerThatNeverAnswersEndsByTheReceiveTimeout) {
  SilentPeer peer;
  clients_.SetReceiveTimeout(std::chrono::seconds(1));
  EXPECT_EQ(clients_.PostXML(Path(), peer.Url("/wswebservices/transact.asmx")).error,
            "Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds");
}

TEST_P(TransactFailures, OnlyHttpAndHttpsAreSpoken) {
  EXPECT_EQ(clients_.PostXML(Path(), "file:///etc/passwd").error,
            "Protocol \"file\" not supported or disabled in libcurl");
}

INSTANTIATE_TEST_SUITE_P(BothPaths, TransactFailures, ::testing::Values(ClientPath::kTyped, ClientPath::kRaw),
                         [](const ::testing::TestParamInfo<ClientPath>& info) {
                           return std::string(PathName(info.param));
                         });

}  // namespace
}  // namespace kavron::testing
