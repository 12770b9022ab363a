/*
 * Sends sales and batch closes through the typed and the raw client path and compares three
 * things: the text the caller gets, the site state in the sandbox and the requests as they were
 * recorded. The fixture joins a sandbox with clients that trust its CA and have their built-in
 * address led to it, so an empty URL also ends there. The sandbox keeps its state for the whole of
 * a test, so repeated passes count from where the last one ended. The final test works without the
 * fixture: it uses a recording peer with a canned reply, because it compares header order and raw
 * bytes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "build_constants.h"
#include "services/transact_contract.h"
#include "tests/support/fixtures.h"
#include "tests/support/log_echo.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/transact_clients.h"

// Both client paths of PostXML and CloseBatch against the sandbox over HTTP and HTTPS,
// checked as the requests arrived.
namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Pair;
using ::testing::StartsWith;

// The site whose open batch and history the tests read. It has to be the one the clients' requests
// are made for, or the state checks would look at the wrong site.
constexpr int kSite = 228226448;

// The bodies each path sends for TestClientSettings() and kSaleDocument.
const std::string kTypedPostXML = Fixture("requests/postxml_typed.xml");
// Holds the password with its ampersand escaped, which is the form the log test has to mask.
const std::string kTypedCloseBatch = Fixture("requests/closebatch_typed.xml");
const std::string kRawPostXML = Fixture("requests/postxml_raw.xml");
const std::string kRawCloseBatch = Fixture("requests/closebatch_raw.xml");

// Host and port together, as the Host header shows them when the client uses its built-in address.
const std::string kBuiltInHost = std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort);

// Each test gets a new sandbox and new clients, so no batch, recorded request or URL is left from
// another test.
class TransactPaths : public ::testing::Test {
 protected:
  // Both steps are needed for an empty URL: without the redirect the call would head for the real
  // built-in host, and without the CA the sandbox's certificate would be refused.
  TransactPaths() {
    clients_.TrustCa(SandboxRunner::CaFile());
    clients_.SendBuiltInAddressTo(sandbox_.HttpsPort());
  }

  // Declared before the clients, so it is destroyed after them and outlives their connections.
  SandboxRunner sandbox_{SandboxRunner::Serve::kHttpAndHttps};
  TransactClients clients_;
};

// Each pass makes a sale and closes the batch, then checks the replies, the site's state and the
// two recorded requests, in that order.
TEST_F(TransactPaths, BothOperationsOnBothPathsOverHttpAndHttps) {
  struct Case {
    ClientPath path;
    bool https;
  } cases[] = {
      {ClientPath::kTyped, false}, {ClientPath::kTyped, true}, {ClientPath::kRaw, false}, {ClientPath::kRaw, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PathName(c.path)) + (c.https ? " over HTTPS" : " over HTTP"));
    const bool typed = c.path == ClientPath::kTyped;
    // The typed path over HTTPS is the program's: the built-in address.
    const std::string url = typed && c.https ? "" : c.https ? sandbox_.HttpsTransactUrl() : sandbox_.HttpTransactUrl();
    // The header names the address the client was asked to reach and not the one the socket went
    // to, so the redirected case still shows the built-in host.
    const std::string host = typed && c.https
                                 ? kBuiltInHost
                                 : "127.0.0.1:" + std::to_string(c.https ? sandbox_.HttpsPort() : sandbox_.HttpPort());
    // The history grows by one batch in each pass, so the check is relative: the third pass starts
    // at 2 and must end at 3.
    const std::size_t closed_before = sandbox_.Site(kSite).history.size();
    // Leaves just this pass's two requests in the record, so index 0 is the sale and index 1 the
    // close.
    sandbox_.ClearReceived();

    const CallOutcome sale = clients_.PostXML(c.path, url);
    // Closing also clears the way for the next pass: the same sale sent again into a batch that
    // still held it would be answered as a duplicate.
    const CallOutcome close = clients_.CloseBatch(c.path, url);

    ASSERT_EQ(sale.error, "");
    ASSERT_EQ(close.error, "");
    if (typed) {
      // The result element's content: the reply document itself.
      EXPECT_THAT(sale.text, StartsWith("<reply>"));
      EXPECT_THAT(close.text, StartsWith("<reply>"));
    } else {
      // The whole reply body, in the request's SOAP version.
      EXPECT_THAT(sale.text, StartsWith("<?xml"));
      // This is the namespace of SOAP 1.2 envelopes, the version the raw path uses.
      EXPECT_NE(sale.text.find("http://www.w3.org/2003/05/soap-envelope"), std::string::npos) << sale.text;
      EXPECT_NE(sale.text.find("<PostXMLResult><reply>"), std::string::npos) << sale.text;
      EXPECT_NE(close.text.find("<CloseBatchResult><reply>"), std::string::npos) << close.text;
    }
    // The sale was approved into the open batch, which the close then moved on.
    const sandbox::SiteState site = sandbox_.Site(kSite);
    // An assert, since back() on an empty history would be undefined.
    ASSERT_EQ(site.history.size(), closed_before + 1);
    ASSERT_EQ(site.history.back().entries.size(), 1u);
    // Amounts are kept in whole cents, so 100 stands for a sale of 1.00.
    EXPECT_EQ(site.history.back().entries[0].amount_cents, 100);
    EXPECT_TRUE(site.open_batch.empty());

    const std::vector<sandbox::ReceivedRequest> received = sandbox_.Received();
    ASSERT_EQ(received.size(), 2u);
    // Both arrays follow the order of the calls and are indexed along with the recorded requests.
    const std::string expected_bodies[2] = {typed ? kTypedPostXML : kRawPostXML,
                                            typed ? kTypedCloseBatch : kRawCloseBatch};
    const char* operations[2] = {"PostXML", "CloseBatch"};
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(operations[i]);
      const sandbox::ReceivedRequest& request = received[i];
      EXPECT_EQ(request.tls, c.https);
      EXPECT_EQ(request.request_line, "POST /wswebservices/transact.asmx HTTP/1.1");
      EXPECT_EQ(request.Header("Host"), host);
      EXPECT_EQ(request.Header("Content-Type"), "text/xml; charset=\"utf-8\"");
      // Only the typed path names its operation here. The raw path's empty header is checked in
      // the TransactWire test below.
      if (typed) {
        EXPECT_EQ(request.Header("SOAPAction"),
                  "\"" + std::string(services::kTransactNamespace) + "/" + operations[i] + "\"");
      }
      EXPECT_EQ(request.Header("Expect"), std::nullopt);
      EXPECT_EQ(request.Header("User-Agent"), ClientUserAgent());
      EXPECT_EQ(request.body, expected_bodies[i]);
    }
  }
}

// The first call gives the component a plain HTTP address and the second gives none. The second
// must arrive over TLS with the built-in host, which shows that the earlier address was not kept.
TEST_F(TransactPaths, TypedPathGoesToTheBuiltInAddressWhateverItsUrlWas) {
  ASSERT_EQ(clients_.PostXML(ClientPath::kTyped, sandbox_.HttpTransactUrl()).error, "");  // the component's URL now
  ASSERT_EQ(clients_.PostXML(ClientPath::kTyped, "").error, "");
  const std::vector<sandbox::ReceivedRequest> received = sandbox_.Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_FALSE(received[0].tls);
  EXPECT_TRUE(received[1].tls);
  EXPECT_EQ(received[1].request_line, "POST /wswebservices/transact.asmx HTTP/1.1");
  EXPECT_EQ(received[1].Header("Host"), kBuiltInHost);
}

TEST_F(TransactPaths, TypedPathEchoesBothTextsMaskedWhenShowRequestXmlIsOn) {
  ASSERT_EQ(clients_.CloseBatch(ClientPath::kTyped, "").error, "");
  // The echo has two texts, the envelope as serialized and the body as sent. The password is
  // masked in its escaped form because that is how it stands in both.
  EXPECT_THAT(clients_.TheLog().Lines(),
              ElementsAreArray(TypedRequestEcho(
                  "CloseBatch", WithSecretsMasked(Fixture("requests/closebatch_serialized.xml"), {"pw&amp;1"}),
                  WithSecretsMasked(kTypedCloseBatch, {"pw&amp;1"}))));
  EXPECT_EQ(sandbox_.LastReceived().body, kTypedCloseBatch);  // the secret itself went out
}

// libcurl would ask "Expect: 100-continue" for a body over 1 MiB and wait for the answer;
// the client's requests never do.
TEST_F(TransactPaths, ABodyOverOneMegabyteGoesOutWithoutExpect) {
  // 1,200,000 bytes is more than the 1,048,576 of one MiB, so the memo alone takes the body over
  // the limit.
  const std::string memo(1'200'000, 'm');
  const std::string document =
      "<request><transtype>Sale</transtype><amount>2.00</amount><cardnumber>4111111111111111</cardnumber>"
      "<expmonth>12</expmonth><expyear>2099</expyear><memo>" +
      memo + "</memo></request>";
  for (const ClientPath path : {ClientPath::kTyped, ClientPath::kRaw}) {
    SCOPED_TRACE(PathName(path));
    ASSERT_EQ(clients_.PostXML(path, sandbox_.HttpTransactUrl(), document).error, "");
    const sandbox::ReceivedRequest request = sandbox_.LastReceived();
    // Makes sure the large body really arrived, since a missing Expect header would prove nothing
    // for a small one.
    EXPECT_GT(request.body.size(), memo.size());
    EXPECT_EQ(request.Header("Expect"), std::nullopt);
  }
}

// The exact head, byte for byte, as a recording peer reads it.
TEST(TransactWire, HeadersAsTheyArriveOnTheSocket) {
  // One canned reply answers both calls. The typed path must take the inner document out of it,
  // while the raw path must return the whole text unchanged.
  const std::string reply_body = Fixture("replies/postxml_minimal_soap11.xml");
  RecordingPeer peer(CannedHttpReply(200, "OK", "text/xml; charset=utf-8", reply_body));
  TransactClients clients;
  const std::string url = peer.Url("/wswebservices/transact.asmx");
  const CallOutcome typed = clients.PostXML(ClientPath::kTyped, url);
  const CallOutcome raw = clients.PostXML(ClientPath::kRaw, url);
  EXPECT_EQ(typed.text, "<reply><a>1</a></reply>");
  EXPECT_EQ(raw.text, reply_body);

  const std::vector<PeerRequest> requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string host = "127.0.0.1:" + std::to_string(peer.Port());
  // ElementsAre compares number and order too, so a header that is added, dropped or moved fails
  // the test.
  EXPECT_THAT(requests[0].parsed.headers,
              ElementsAre(Pair("Host", host), Pair("User-Agent", ClientUserAgent()), Pair("Accept", "*/*"),
                          Pair("Content-Type", "text/xml; charset=\"utf-8\""),
                          Pair("SOAPAction", "\"" + std::string(services::PostXMLAction) + "\""),
                          Pair("Content-Length", std::to_string(kTypedPostXML.size()))));
  EXPECT_EQ(requests[0].parsed.body, kTypedPostXML);
  EXPECT_THAT(requests[1].parsed.headers,
              ElementsAre(Pair("Host", host), Pair("User-Agent", ClientUserAgent()), Pair("Accept", "*/*"),
                          Pair("Content-Type", "text/xml; charset=\"utf-8\""), Pair("SOAPAction", ""),
                          Pair("Content-Length", std::to_string(kRawPostXML.size()))));
  // Compares the whole request because the parsed headers hide some detail: the parser drops
  // blanks after the colon, so only the bytes show that nothing follows "SOAPAction:".
  EXPECT_EQ(requests[1].bytes, "POST /wswebservices/transact.asmx HTTP/1.1\r\nHost: " + host +
                                   "\r\nUser-Agent: " + ClientUserAgent() +
                                   "\r\nAccept: */*\r\nContent-Type: text/xml; charset=\"utf-8\"\r\nSOAPAction:\r\n"
                                   "Content-Length: " +
                                   std::to_string(kRawPostXML.size()) + "\r\n\r\n" + kRawPostXML);
}

}  // namespace
}  // namespace kavron::testing
