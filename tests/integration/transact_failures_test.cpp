#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/network/failing_peer.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/network/silent_peer.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/network/test_certificates.h"
#include "tests/support/transact_clients.h"

// Every failure of a call to the transaction service, on both client paths, with the
// message the operator sees: a transport failure's says, after a blank line, whether
// the request had gone out (the gateway may have it) or not.
namespace kavron::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

constexpr const char* kMaybeReceived =
    "\r\n\r\nThe request had gone out when the connection failed: the gateway may have received it. Look for it in "
    "Open Batch before you send it again.";
constexpr const char* kNothingSent =
    "\r\n\r\nThe connection failed before the request went out: nothing was sent to the gateway.";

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
  const std::string error = outcome.error;
  ASSERT_TRUE(error.ends_with(kNothingSent)) << error;
  EXPECT_THAT(error.substr(0, error.size() - std::string(kNothingSent).size()),
              MatchesRegex("Failed to connect to 127\\.0\\.0\\.1 port " + std::to_string(port) +
                           " after [0-9]+ ms: Couldn't connect to server"));
  EXPECT_THAT(outcome.details, ::testing::EndsWith("\nSystem error: Connection refused"));
}

TEST_P(TransactFailures, UnknownHost) {
  EXPECT_EQ(clients_.PostXML(Path(), "https://nosuch-gateway.invalid/wswebservices/transact.asmx").error,
            std::string("Could not resolve host: nosuch-gateway.invalid") + kNothingSent);
}

TEST_P(TransactFailures, CertificateFromAnUntrustedCa) {
  SandboxRunner untrusted(SandboxRunner::Serve::kHttps, SharedTestCertificates().Untrusted());
  // Neither the system's authorities nor an extra bundle without its CA accept it.
  EXPECT_EQ(clients_.PostXML(Path(), untrusted.HttpsTransactUrl()).error,
            std::string("SSL certificate problem: unable to get local issuer certificate") + kNothingSent);
  clients_.TrustCa(SharedTestCertificates().CaFile());
  EXPECT_EQ(clients_.PostXML(Path(), untrusted.HttpsTransactUrl()).error,
            std::string("SSL certificate problem: unable to get local issuer certificate") + kNothingSent);
  EXPECT_TRUE(untrusted.Received().empty());
}

TEST_P(TransactFailures, CertificateForAnotherHost) {
  SandboxRunner other_host(SandboxRunner::Serve::kHttps, SharedTestCertificates().OtherHost());
  clients_.TrustCa(SharedTestCertificates().CaFile());
  EXPECT_EQ(
      clients_.PostXML(Path(), other_host.HttpsTransactUrl()).error,
      std::string("SSL: no alternative certificate subject name matches target host name '127.0.0.1'") + kNothingSent);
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
  EXPECT_EQ(clients_.CloseBatch(Path(), sandbox_.HttpTransactUrl()).error,
            std::string("Empty reply from server") + kMaybeReceived);
  EXPECT_EQ(sandbox_.Received().size(), 2u);
  EXPECT_EQ(sandbox_.Site(228226448).history.size(), 1u);  // the close ran once
  // On a fresh connection the same failure reads the same.
  TransactClients fresh;
  sandbox_.InjectFault({.drop_connection = true});
  EXPECT_EQ(fresh.CloseBatch(Path(), sandbox_.HttpTransactUrl()).error,
            std::string("Empty reply from server") + kMaybeReceived);
  EXPECT_EQ(sandbox_.Received().size(), 3u);
}

TEST_P(TransactFailures, PeerThatNeverAnswersEndsByTheReceiveTimeout) {
  SilentPeer peer;
  clients_.SetReceiveTimeout(std::chrono::seconds(1));
  EXPECT_EQ(clients_.PostXML(Path(), peer.Url("/wswebservices/transact.asmx")).error,
            std::string("Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds") + kMaybeReceived);
}

// A gateway that resets the connection once it has the request: the operator learns it
// may have the transaction, and the details give the reset's own reason.
TEST_P(TransactFailures, ResetAfterTheRequest) {
  for (const FailingPeer::Scheme scheme : {FailingPeer::Scheme::kHttp, FailingPeer::Scheme::kHttps}) {
    SCOPED_TRACE(scheme == FailingPeer::Scheme::kHttp ? "HTTP" : "HTTPS");
    FailingPeer peer(scheme, FailingPeer::After::kReset);
    clients_.TrustCa(SharedTestCertificates().CaFile());
    const CallOutcome outcome = clients_.PostXML(Path(), peer.Url("/wswebservices/transact.asmx"));
    EXPECT_EQ(outcome.error, std::string("Recv failure: Connection reset by peer") + kMaybeReceived);
    EXPECT_THAT(outcome.details, ::testing::EndsWith("\nSystem error: Connection reset by peer"));
    EXPECT_EQ(peer.Requests(), 1);
  }
}

TEST_P(TransactFailures, ReplyCutShort) {
  FailingPeer peer(FailingPeer::Scheme::kHttp, FailingPeer::After::kTruncatedReply);
  EXPECT_EQ(clients_.PostXML(Path(), peer.Url("/wswebservices/transact.asmx")).error,
            std::string("transfer closed with 90 bytes remaining to read") + kMaybeReceived);
}

TEST_P(TransactFailures, OnlyHttpAndHttpsAreSpoken) {
  EXPECT_EQ(clients_.PostXML(Path(), "file:///etc/passwd").error,
            std::string("Protocol \"file\" not supported or disabled in libcurl") + kNothingSent);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, TransactFailures, ::testing::Values(ClientPath::kTyped, ClientPath::kRaw),
                         [](const ::testing::TestParamInfo<ClientPath>& info) {
                           return std::string(PathName(info.param));
                         });

}  // namespace
}  // namespace kavron::testing
