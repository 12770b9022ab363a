// The reports service's six operations from the gateway object as they arrive on the
// socket, on both paths: request line, headers, the exact body; the reply handed on and
// laid out; the log lines; nothing sent when a typed field is no number.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "build_constants.h"
#include "core/gateway_client.h"
#include "core/report_request.h"
#include "platform/error.h"
#include "tests/support/headless_report_host.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// The reports namespace of this build: its namespace host and the service's path.
const std::string kNamespace = std::string("http://") + build::kNamespaceHost + "/TransGateway/Reports";
// The bodies are compared byte for byte, so attribute order, spacing and the lower-case "utf-8"
// here are all part of what is tested. ExpectedBody closes this opening with the matching soap:
// tags.
constexpr const char* kSoap11Head =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope"
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
// On the raw path SearchTransactions alone goes out in a SOAP 1.2 envelope, with its own prefix
// and envelope namespace. The other five raw operations use the SOAP 1.1 opening above.
constexpr const char* kSoap12Head =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope"
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>";
// The typed path's envelope as it stands after the hook has rewritten it: the prefix is SOAP, not
// SOAP-ENV, and the encoding is in upper case. It is SOAP 1.1 for all six operations, the search
// included.
constexpr const char* kTypedHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<SOAP:Envelope xmlns:SOAP=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP:Body>";

// A fixed time zone for the date-times: +05:30, no daylight saving.
class FixedTimeZone : public ::testing::Environment {
 public:
  // A POSIX time zone string counts its offset westwards, so "-5:30" puts local time five and a
  // half hours ahead of UTC. The name stands in angle brackets because it holds a sign and digits.
  void SetUp() override { zone_.emplace("<+0530>-5:30"); }
  void TearDown() override { zone_.reset(); }

 private:
  // An optional lets the environment object exist from static initialisation on, while the zone
  // itself is set only between SetUp and TearDown.
  std::optional<ScopedTimeZone> zone_;
};
// Googletest takes ownership of the environment, so nothing here deletes it. Registration has to
// come before RUN_ALL_TESTS, which initialising a namespace-scope variable ensures. The zone then
// holds for every test linked into the same program, not just for those below.
const auto* const kZone = ::testing::AddGlobalTestEnvironment(new FixedTimeZone);

// The Reports tab's inputs; the password needs escaping, the search document holds an
// escaped "&".
ReportInputs Inputs() {
  ReportInputs in;
  in.user_name = "1032";
  // Both special characters must arrive escaped, as "p&amp;ss&lt;1" in the expected fields.
  in.password = "p&ss<1";
  in.site_id = "228226448";
  // How much of this is sent depends on the operation: GetOpenAuths sends
  // "2031-03-15T11:00:27.359+05:30", milliseconds and zone offset included, while GetBatchHistory
  // and SearchTransactions send just "2031-03-15".
  in.start_date = {2031, 3, 15, 11, 0, 27, 359};
  in.end_date = {2031, 3, 16, 11, 0, 27, 359};
  in.batch_id = "4";
  in.gateway_id = "100009";
  in.max_records = "50";
  in.record_count_only = false;
  in.search_document = "<search><firstname>A&amp;B</firstname><transtype>SALE</transtype></search>";
  return in;
}

// One report with the parts that differ between operations. ExpectedBody builds the request from
// the operation name and field texts, and ReplyEnvelope builds the answer from the record.
struct Case {
  Report report;
  const char* operation;
  // Element names and their order are fixed per operation: GetTransactionDetails, for instance,
  // spells its first field "Username" and has no SiteID.
  const char* fields;      // both paths but the search document
  // The paths escape the document differently. From "A&amp;B" the raw path escapes only the angle
  // brackets and leaves "A&amp;B", while the typed path escapes the ampersand too and gives
  // "A&amp;amp;B". It is empty for reports that send no search document.
  const char* raw_search;  // the search document's text on each path
  const char* typed_search;
  const char* record;  // a record of the report's answer
  // The test looks for this in the grid at Cell(0, 1), so each record holds a single value to keep
  // its place unambiguous.
  const char* value;   // its one value
};

// The order of the rows matters: LogLinesOnBothPaths picks its row with kCases[kOpenBatch], and
// other tests use kCases[0], so the GetOpenBatch row must stay where that enumerator points.
const Case kCases[] = {
    {kOpenBatch, "GetOpenBatch",
     "<UserName>1032</UserName><Password>p&amp;ss&lt;1</Password><SiteID>228226448</SiteID>", "", "",
     "<OpenBatchReport><openbatch><gateid>100001</gateid></openbatch></OpenBatchReport>", "100001"},
    {kBatchHistory, "GetBatchHistory",
     "<UserName>1032</UserName><Password>p&amp;ss&lt;1</Password><SiteID>228226448</SiteID>"
     "<StartDate>2031-03-15</StartDate><EndDate>2031-03-16</EndDate>",
     "", "", "<Batches><BatchRecord><batchid>3</batchid></BatchRecord></Batches>", "3"},
    {kClosedBatchTransactions, "GetClosedBatchTransactions",
     "<UserName>1032</UserName><Password>p&amp;ss&lt;1</Password><SiteID>228226448</SiteID><BatchID>4</BatchID>", "",
     "", "<Batches><BatchRecord><gateid>100002</gateid></BatchRecord></Batches>", "100002"},
    {kOpenAuths, "GetOpenAuths",
     "<UserName>1032</UserName><Password>p&amp;ss&lt;1</Password><SiteID>228226448</SiteID>"
     "<StartDate>2031-03-15T11:00:27.359+05:30</StartDate><EndDate>2031-03-16T11:00:27.359+05:30</EndDate>",
     "", "", "<Openauth_Report><Openauth><gateid>100003</gateid></Openauth></Openauth_Report>", "100003"},
    {kTransactionDetails, "GetTransactionDetails",
     "<Username>1032</Username><Password>p&amp;ss&lt;1</Password><GatewayID>100009</GatewayID>", "", "",
     "<Transactions><Transaction><gateid>100009</gateid></Transaction></Transactions>", "100009"},
    {kSearchTransactions, "SearchTransactions",
     "<UserName>1032</UserName><Password>p&amp;ss&lt;1</Password><RecordCountOnly>false</RecordCountOnly>"
     "<MaxRecords>50</MaxRecords><StartDate>2031-03-15</StartDate><EndDate>2031-03-16</EndDate>",
     "<SearchXML>&lt;search&gt;&lt;firstname&gt;A&amp;B&lt;/firstname&gt;&lt;transtype&gt;SALE&lt;/transtype&gt;"
     "&lt;/search&gt;</SearchXML>",
     "<SearchXML>&lt;search&gt;&lt;firstname&gt;A&amp;amp;B&lt;/firstname&gt;&lt;transtype&gt;SALE&lt;/transtype&gt;"
     "&lt;/search&gt;</SearchXML>",
     "<Transactions><Transaction><gateid>100004</gateid></Transaction></Transactions>", "100004"},
};

// Used in two places: as the quoted SOAPAction header of the typed path, and in the "Start:" and
// "End  :" log lines of both paths.
std::string Action(const Case& c) { return kNamespace + "/" + c.operation; }

std::string ExpectedBody(const Case& c, bool typed) {
  const std::string operation = c.operation;
  // The operation element declares the reports namespace as its default one, so the fields inside
  // carry no prefix on either path.
  const std::string inner = "<" + operation + " xmlns=\"" + kNamespace + "\">" + c.fields +
                            (typed ? c.typed_search : c.raw_search) + "</" + operation + ">";
  // This test has to come before the one for the search, because a typed search uses the typed
  // envelope and not the SOAP 1.2 one.
  if (typed) return kTypedHead + inner + "</SOAP:Body></SOAP:Envelope>";
  if (c.report == kSearchTransactions) return kSoap12Head + inner + "</soap12:Body></soap12:Envelope>";
  return kSoap11Head + inner + "</soap:Body></soap:Envelope>";
}

// The answer of a report: its document in the result element of a SOAP 1.1 envelope.
std::string ReplyEnvelope(const Case& c) {
  const std::string operation = c.operation;
  // The record is placed as child elements, not as escaped text. The envelope is SOAP 1.1 even for
  // the raw search, whose request is SOAP 1.2, so the client has to accept an answer in the other
  // version.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
         operation + "Response xmlns=\"" + kNamespace + "\"><" + operation + "Result>" + c.record + "</" + operation +
         "Result></" + operation + "Response></soap:Body></soap:Envelope>";
}

CallOptions Options(bool typed, const std::string& address) {
  ConnectionSettings settings;
  // This one flag chooses the path: true is typed, false is raw. The remaining settings keep their
  // defaults.
  settings.use_httprio = typed;
  return ReportCallOptions(settings, address);
}

TEST(ReportWire, EachOperationOnBothPathsAsItArrivesOnTheSocket) {
  for (const Case& c : kCases) {
    for (const bool typed : {false, true}) {
      SCOPED_TRACE(std::string(c.operation) + (typed ? " typed" : " raw"));
      // Peer, client and window are new in each round, so the request count and the grid cell
      // below can only come from this operation on this path.
      RecordingPeer peer(CannedHttpReply(200, "OK", "text/xml; charset=utf-8", ReplyEnvelope(c)));
      GatewayClient gateway;
      HeadlessReportHost window;
      gateway.RequestReport(window, c.report, c.report, Inputs(),
                            Options(typed, peer.Url("/wswebservices/reports.asmx")));

      const std::vector<PeerRequest> requests = peer.Requests();
      // The count is asserted, not just expected, because the lines below index requests[0].
      ASSERT_EQ(requests.size(), 1u);
      const std::string body = ExpectedBody(c, typed);
      // The peer's port is known only at run time, so the Host value is put together here.
      const std::string host = "127.0.0.1:" + std::to_string(peer.Port());
      EXPECT_EQ(requests[0].parsed.request_line, "POST /wswebservices/reports.asmx HTTP/1.1");
      // ElementsAre fixes the order of the headers and fails on an additional one. On the raw path
      // SOAPAction is still sent, with an empty value; on the typed path it holds the action in
      // double quotes. Content-Length counts the bytes of the expected body.
      EXPECT_THAT(requests[0].parsed.headers,
                  ElementsAre(Pair("Host", host), Pair("User-Agent", ClientUserAgent()), Pair("Accept", "*/*"),
                              Pair("Content-Type", "text/xml; charset=\"utf-8\""),
                              Pair("SOAPAction", typed ? "\"" + Action(c) + "\"" : ""),
                              Pair("Content-Length", std::to_string(body.size()))));
      EXPECT_EQ(requests[0].parsed.body, body);

      // The record laid out: the raw path hands on the whole body, which holds it too.
      EXPECT_EQ(window.grid.Cell(0, 1), c.value);
      EXPECT_THAT(window.error_answers, IsEmpty());
      EXPECT_FALSE(window.terminate_enabled);
    }
  }
}

TEST(ReportWire, LogLinesOnBothPaths) {
  const Case& c = kCases[kOpenBatch];
  // The log must show eight asterisks where the request has the password. The password used has
  // six characters, so the mask does not give its length away.
  const std::string masked_fields = "<UserName>1032</UserName><Password>********</Password><SiteID>228226448</SiteID>";
  const std::string masked_raw = std::string(kSoap11Head) + "<GetOpenBatch xmlns=\"" + kNamespace + "\">" +
                                 masked_fields + "</GetOpenBatch></soap:Body></soap:Envelope>";
  // The typed envelope as first serialised, before the hook: SOAP-ENV as the envelope prefix and
  // NS1 on the operation element. The log shows it ahead of the rewritten form below, which is the
  // one that goes out.
  const std::string masked_serialised =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
      "<NS1:GetOpenBatch xmlns:NS1=\"" +
      kNamespace + "\">" + masked_fields + "</NS1:GetOpenBatch></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  const std::string masked_rewritten = std::string(kTypedHead) + "<GetOpenBatch xmlns=\"" + kNamespace + "\">" +
                                       masked_fields + "</GetOpenBatch></SOAP:Body></SOAP:Envelope>";
  const std::string reply = ReplyEnvelope(c);
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    RecordingPeer peer(CannedHttpReply(200, "OK", "text/xml; charset=utf-8", reply));
    GatewayClient gateway;
    HeadlessReportHost window;
    window.log_result_xml = true;
    // This test builds its settings itself instead of calling Options, because it needs the two
    // logging switches on as well as the choice of path.
    ConnectionSettings settings;
    settings.use_httprio = typed;
    settings.show_request_xml = true;
    settings.log_result_xml = true;
    gateway.RequestReport(window, kOpenBatch, kOpenBatch, Inputs(),
                          ReportCallOptions(settings, peer.Url("/wswebservices/reports.asmx")));
    // Both paths begin with the same six lines. The raw form of the envelope is logged even on the
    // typed path, although the body sent there is a different one.
    std::vector<std::string> expected = {"", "Start REQUEST XML",  masked_raw, "End   REQUEST XML",
                                         "", "Start: " + Action(c)};
    // The typed path adds ten lines between "Start:" and the result: the serialised envelope and
    // the modified one, each between its markers, under the operation name and followed by an
    // empty line.
    if (typed) {
      for (const std::string& line :
           {std::string("Start REQUEST XML"), std::string("GetOpenBatch"), masked_serialised,
            std::string("End   REQUEST XML"), std::string(), std::string("Start MODIFIED REQUEST XML"),
            std::string("GetOpenBatch"), masked_rewritten, std::string("End   MODIFIED REQUEST XML"), std::string()}) {
        expected.push_back(line);
      }
    }
    expected.push_back(typed ? c.record : reply);  // the typed path's reply is the result text
    expected.push_back("End  : " + Action(c));
    // Comparing whole vectors also catches a missing, additional or misplaced line.
    EXPECT_EQ(window.Lines(), expected);
  }
}

// The raw path sends such texts as they stand (escaped); the typed path sends nothing,
// after the log has had the envelope.
TEST(ReportWire, TypedIntegerThatIsNoNumberSendsNothing) {
  struct NoNumber {
    Report report;
    // Makes one field of otherwise valid inputs unusable. A lambda without captures converts to
    // this plain function pointer.
    void (*spoil)(ReportInputs&);
    const char* message;
  };
  // Each case spoils a field that its report sends as an integer. An empty text is refused like
  // any other text that is no number, and the message quotes the text as entered.
  const NoNumber cases[] = {
      {kOpenBatch, [](ReportInputs& in) { in.site_id = "site-7"; }, "Site ID: 'site-7' is not a valid integer value"},
      {kClosedBatchTransactions, [](ReportInputs& in) { in.batch_id = ""; },
       "Batch ID: '' is not a valid integer value"},
      {kTransactionDetails, [](ReportInputs& in) { in.gateway_id = "G1"; },
       "Gateway ID: 'G1' is not a valid integer value"},
      {kSearchTransactions, [](ReportInputs& in) { in.max_records = "all"; },
       "Max Records: 'all' is not a valid integer value"},
  };
  // One peer serves all the cases, so the single check after the loop covers the four of them
  // together.
  RecordingPeer peer(CannedHttpReply(200, "OK", "text/xml; charset=utf-8", ReplyEnvelope(kCases[0])));
  for (const NoNumber& c : cases) {
    SCOPED_TRACE(c.message);
    GatewayClient gateway;
    HeadlessReportHost window;
    ReportInputs inputs = Inputs();
    c.spoil(inputs);
    try {
      gateway.RequestReport(window, c.report, c.report, inputs, Options(true, peer.Url("/r")));
      // Reached only when the call returns normally. It records a failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(window.Lines().size(), 1u);  // the empty line before the call
  }
  EXPECT_THAT(peer.Requests(), IsEmpty());
  GatewayClient gateway;
  HeadlessReportHost window;
  ReportInputs inputs = Inputs();
  // The same kind of text on the raw path is no error: it is escaped, "site<7" becoming
  // "site&lt;7", and sent.
  inputs.site_id = "site<7";
  gateway.RequestReport(window, kOpenBatch, kOpenBatch, inputs, Options(false, peer.Url("/r")));
  ASSERT_EQ(peer.Requests().size(), 1u);
  EXPECT_THAT(peer.Requests()[0].parsed.body, ::testing::HasSubstr("<SiteID>site&lt;7</SiteID>"));
}

// The hook's rewrite works on the whole text, values included.
TEST(ReportWire, TypedHookRewritesValuesToo) {
  RecordingPeer peer(CannedHttpReply(200, "OK", "text/xml; charset=utf-8", ReplyEnvelope(kCases[0])));
  GatewayClient gateway;
  HeadlessReportHost window;
  ReportInputs inputs = Inputs();
  // Traced through the rewrite: dropping "NS1:" leaves "SOAP-ENV x:NS1", turning "SOAP-ENV" into
  // "SOAP" leaves "SOAP x:NS1", and dropping ":NS1" leaves "SOAP x". The same replacements turn
  // the NS1:GetOpenBatch element into one with a default namespace.
  inputs.password = "NS1:SOAP-ENV x:NS1";
  gateway.RequestReport(window, kOpenBatch, kOpenBatch, inputs, Options(true, peer.Url("/r")));
  EXPECT_THAT(peer.Requests().at(0).parsed.body, ::testing::HasSubstr("<Password>SOAP x</Password>"));
}

// The typed path with an empty Request URL posts to the reports service's built-in
// address (the sandbox here, reached under that address).
TEST(ReportWire, TypedPathWithoutAnAddressGoesToTheBuiltInOne) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttps);
  GatewayClient gateway;
  // The sandbox's certificate comes from its own CA, so the client has to be given that CA before
  // it can complete the TLS handshake.
  gateway.ApplyTransport({.ca_bundle = SandboxRunner::CaFile().string()});
  // Connections meant for the built-in host and port are led to the sandbox's loopback port. The
  // address the client works with stays the built-in one, so the test needs no outside network.
  // This must be set before the request is made.
  gateway.RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                              "127.0.0.1:" + std::to_string(sandbox.HttpsPort()));
  HeadlessReportHost window;
  gateway.RequestReport(window, kOpenBatch, kOpenBatch, Inputs(), Options(true, ""));
  EXPECT_THAT(window.error_answers, IsEmpty());
  // With no address given, this path and the use of TLS can only have come from the built-in
  // address.
  EXPECT_EQ(sandbox.LastReceived().request_line, "POST /wswebservices/reports.asmx HTTP/1.1");
  EXPECT_TRUE(sandbox.LastReceived().tls);
}

}  // namespace
}  // namespace kavron::testing
