// The shared test helpers do what other tests rely on: the recording peer sees the
// exact bytes, the sandbox runner serves HTTPS with the test CA, and the certificates
// fail the client's checks the way they are meant to.
#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "platform/http_client.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/network/test_certificates.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

// SOAPAction is here with an empty value, which is not the same as leaving it out. The tests below
// check that it arrives as a present, empty header.
const std::vector<HttpHeader> kRawHeaders = {{"Content-Type", "text/xml; charset=\"utf-8\""}, {"SOAPAction", ""}};

// Both requests go through one client, and the checks look at the second: its bytes must begin
// with its own request line and end with its own body, so nothing of the first may be mixed in.
TEST(RecordingPeer, RecordsTheExactBytesOfEveryRequestOnAKeptAliveConnection) {
  RecordingPeer peer(CannedHttpReply(200, "OK", "text/xml", "<ok/>"));
  HttpClient http;
  for (const char* body : {"<first/>", "<second/>"}) {
    const HttpResponse response = http.Post(peer.Url("/path?q=1"), body, kRawHeaders);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "<ok/>");
  }

  const std::vector<PeerRequest> requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const sandbox::ReceivedRequest& second = requests[1].parsed;
  EXPECT_EQ(second.request_line, "POST /path?q=1 HTTP/1.1");
  EXPECT_EQ(second.Header("SOAPAction"), "");  // present, empty
  EXPECT_EQ(second.Header("Content-Type"), "text/xml; charset=\"utf-8\"");
  // A header that was not sent gives nullopt, while the empty SOAPAction above gives an empty
  // string.
  EXPECT_EQ(second.Header("X-Absent"), std::nullopt);
  EXPECT_EQ(second.body, "<second/>");
  EXPECT_TRUE(requests[1].bytes.starts_with("POST /path?q=1 HTTP/1.1\r\n"));
  EXPECT_TRUE(requests[1].bytes.ends_with("\r\n\r\n<second/>"));
  // Checked in the raw bytes as well, since the parsed value alone does not show how the empty
  // header was written: here nothing stands between the colon and the line end.
  EXPECT_NE(requests[1].bytes.find("\r\nSOAPAction:\r\n"), std::string::npos);
}

// Feeds the parser directly, without a socket. The two spaces before "b c" are dropped and the one
// inside stays, a header without a value becomes an empty string, and the headers keep their
// order.
TEST(RecordingPeer, SplitsRequestBytesIntoLineHeadersAndBody) {
  const sandbox::ReceivedRequest request =
      ParseRequestBytes("POST /x HTTP/1.1\r\nHost: a\r\nSOAPAction:\r\nX-Two:  b c\r\n\r\nbody");
  EXPECT_EQ(request.request_line, "POST /x HTTP/1.1");
  const std::vector<std::pair<std::string, std::string>> headers = {
      {"Host", "a"}, {"SOAPAction", ""}, {"X-Two", "b c"}};
  EXPECT_EQ(request.headers, headers);
  EXPECT_EQ(request.body, "body");
}

TEST(SandboxRunner, ServesHttpAndHttpsWithOneStateAndRecordsWhatArrived) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttpAndHttps);
  HttpClient http;
  http.SetExtraCaBundle(SandboxRunner::CaFile().native());
  // Built once and posted twice, so the two requests have the same body and the second can be
  // recognised as a duplicate of the first.
  const std::string envelope = PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", "3.00"));

  const HttpResponse over_http = http.Post(sandbox.HttpTransactUrl(), envelope, kRawHeaders);
  const HttpResponse over_https = http.Post(sandbox.HttpsTransactUrl(), envelope, kRawHeaders);

  EXPECT_EQ(ElementText(over_http.body, "result"), "Approved");
  EXPECT_EQ(ElementText(over_https.body, "description"), "Duplicate Transaction");  // the same open batch
  // The duplicate was refused and not added: the batch still holds the one sale that came over
  // HTTP.
  EXPECT_EQ(sandbox.Site(228226448).open_batch.size(), 1u);
  const std::vector<sandbox::ReceivedRequest> received = sandbox.Received();
  // An assert, because the lines below index both entries.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_FALSE(received[0].tls);
  EXPECT_TRUE(received[1].tls);
  EXPECT_EQ(received[1].request_line, "POST /wswebservices/transact.asmx HTTP/1.1");
  EXPECT_EQ(received[1].body, envelope);
  // Asked for in lower case although it was sent as Content-Type: the lookup ignores case.
  EXPECT_EQ(received[1].Header("content-type"), "text/xml; charset=\"utf-8\"");
  EXPECT_EQ(received[1].Header("SOAPAction"), "");  // the raw path's empty header, as it came
  EXPECT_EQ(sandbox.HttpsOrigin(), "https://127.0.0.1:" + std::to_string(sandbox.HttpsPort()));
}

// Pairs a server certificate with the CA file the client trusts. The last two rows use the same
// certificate and differ only in that file, which shows that the missing CA alone makes the third
// one fail.
TEST(TestCertificates, FailTheClientsChecksAsMeant) {
  struct Case {
    const char* name;
    sandbox::TlsFiles tls;
    std::string ca_file;
    const char* message;  // "" for a call that succeeds
  } cases[] = {
      {"trusted", SharedTestCertificates().Server(), SandboxRunner::CaFile().native(), ""},
      {"other host", SharedTestCertificates().OtherHost(), SandboxRunner::CaFile().native(),
       "SSL: no alternative certificate subject name matches target host name '127.0.0.1'"},
      {"untrusted CA", SharedTestCertificates().Untrusted(), SandboxRunner::CaFile().native(),
       "SSL certificate problem: unable to get local issuer certificate"},
      {"untrusted CA trusted after all", SharedTestCertificates().Untrusted(),
       SharedTestCertificates().UntrustedCaFile().native(), ""},
  };
  // Server and client are new for each row, so neither a trusted CA nor an open connection carries
  // over from the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SandboxRunner sandbox(SandboxRunner::Serve::kHttps, c.tls);
    HttpClient http;
    http.SetExtraCaBundle(c.ca_file);
    // Kept as a lambda so both branches make the same call, one expecting a reply and the other an
    // exception.
    const auto post = [&] { return http.Post(sandbox.HttpsTransactUrl(), "", kRawHeaders); };
    if (std::string(c.message).empty()) {
      EXPECT_EQ(post().status, 500);  // an empty body is a SOAP fault, but the call got through
    } else {
      // Written out instead of EXPECT_THROW because the message has to match in full. A call that
      // returns reaches ADD_FAILURE.
      try {
        post();
        ADD_FAILURE() << "the call succeeded";
      } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
      }
    }
  }
}

// Only the start of libcurl's message is looked for, since the port that follows it differs from
// run to run.
TEST(SocketPeer, ClosedLoopbackPortRefusesConnections) {
  HttpClient http;
  try {
    http.Post("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/", "", kRawHeaders);
    ADD_FAILURE() << "the call succeeded";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("Failed to connect to 127.0.0.1 port"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace kavron::testing
