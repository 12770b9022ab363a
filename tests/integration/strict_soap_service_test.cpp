// The client against a SOAP service nobody here wrote that validates every request
// strictly (python3-spyne with lxml's schema check, tests/soap_peers/strict_gateway.py):
// every request of both paths, transactions, batch close and the six reports, is valid,
// and the typed path reads a result written as an escaped string, as markup, and as
// markup with empty elements written short, alike. The raw path, which parses the reply
// envelope's text, reads the markup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "build_constants.h"
#include "core/gateway_client.h"
#include "core/report_records.h"
#include "core/report_request.h"
#include "services/report_operations.h"
#include "services/transact_contract.h"
#include "tests/support/child_process.h"
#include "tests/support/grid_cells.h"
#include "tests/support/headless_host.h"
#include "tests/support/headless_report_host.h"
#include "tests/support/network/test_certificates.h"
#include "tests/support/soap_peers.h"
#include "tests/support/temp_folder.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using namespace std::chrono_literals;

// What the service answers, by operation: documents with empty fields.
constexpr const char* kDocuments = R"({
"PostXML": "<reply><result>Approved</result><responsecode>0</responsecode><description>Approved</description><gateid>100001</gateid><authcode>907919</authcode><responseurl>https://gw.example/receipts/100001</responseurl><datablock><transtype>Sale</transtype><amount>5.00</amount><cardtype>VISA</cardtype><last4>0026</last4><client_transref></client_transref><batchnumber>1</batchnumber></datablock></reply>",
"CloseBatch": "<reply><result>Approved</result><responsecode>0</responsecode><description>Batch Closed</description><responseurl>https://gw.example/batches/1</responseurl><datablock><batchnumber>1</batchnumber><transactioncount>1</transactioncount><totalamount>5.00</totalamount></datablock></reply>",
"GetOpenBatch": "<OpenBatchReport><openbatch><gateid>100002</gateid><transtype>Sale</transtype><transdate>2031-03-15T12:00:00.000Z</transdate><cardtype>VISA</cardtype><last4>1111</last4><amount>10.0000</amount><approved>Y</approved><authcode>123456</authcode><responsecode>0</responsecode><clienttransref></clienttransref><batchid>2</batchid></openbatch></OpenBatchReport>",
"GetBatchHistory": "<Batches><BatchRecord><batchid>1</batchid><closedate>2031-03-15T12:00:00.000Z</closedate><transactioncount>1</transactioncount><amount>5.0000</amount></BatchRecord></Batches>",
"GetClosedBatchTransactions": "<Batches><BatchRecord><gateid>100001</gateid><transtype>Sale</transtype><transdate>2031-03-15T11:00:00.000Z</transdate><cardtype>VISA</cardtype><last4>0026</last4><amount>5.0000</amount><approved>Y</approved><authcode>907919</authcode><responsecode>0</responsecode><clienttransref></clienttransref><batchid>1</batchid></BatchRecord></Batches>",
"GetOpenAuths": "<Openauth_Report><Openauth><gateid>100003</gateid><transtype>Auth</transtype><transdate>2031-03-15T13:00:00.000Z</transdate><cardtype>MC</cardtype><last4>4444</last4><approved>Y</approved><amount>30.0000</amount><authcode>654321</authcode><responsecode>0</responsecode><clienttransref>INV-3</clienttransref></Openauth></Openauth_Report>",
"GetTransactionDetails": "<Transactions><Transaction><gateid>100001</gateid><transtype>Sale</transtype><approved>Y</approved><amount>5.0000</amount><firstname></firstname><lastname>Lee</lastname></Transaction></Transactions>",
"SearchTransactions": "<Transactions><Transaction><gateid>100001</gateid><transtype>Sale</transtype><approved>Y</approved><amount>5.00</amount><firstname></firstname><lastname>Lee</lastname></Transaction></Transactions>"
})";

// The sale answer's columns in document order, with the fields inside datablock listed next to the
// outer ones. The document's responseurl gets no column. The last name is empty but counts as a
// cell, so a data row needs twelve cells as well.
const std::vector<std::string> kSaleHeader = {"result",   "responsecode",    "description", "gateid",
                                              "authcode", "transtype",       "amount",      "cardtype",
                                              "last4",    "client_transref", "batchnumber", ""};
// The tenth cell is empty because client_transref comes without text. The service may write that
// element in full or short, and all forms must still give this same row, with no later cell moved
// to the left.
const Rows kSaleGrid = {kSaleHeader,
                        {"Approved", "0", "Approved", "100001", "907919", "Sale", "5.00", "VISA", "0026", "", "1", ""}};
// Unlike the sale, the close keeps datablock as one column. Its cell holds the text from the start
// of the block up to the first closing tag, that is the batchnumber opening tag and its 1. The
// transaction count and the total do not show.
const Rows kCloseGrid = {{"result", "responsecode", "description", "datablock", ""},
                         {"Approved", "0", "Batch Closed", "<batchnumber>1", ""}};

// One report to request and the grid its answer must give. The answer itself is the entry of
// kDocuments for the operation that the report calls.
struct ReportCase {
  Report report;
  Rows grid;  // as the result grid lists it once finished
};

// The test requests the reports in this order and expects the service's lines in the same order,
// so a new or moved entry needs the same change in the list at the end of the test. Amounts are
// listed with two decimals, right-aligned to 15 characters, as is their heading: 10.0000 in the
// document becomes ten spaces and 10.00.
const std::vector<ReportCase> kReports = {
    {kOpenBatch,
     {{"gateid", "transtype", "transdate", "cardtype", "last4", "         amount", "approved", "authcode",
       "responsecode", "clienttransref", "batchid"},
      {"100002", "Sale", "2031-03-15T12:00:00.000Z", "VISA", "1111", "          10.00", "Y", "123456", "0", "", "2"}}},
    {kBatchHistory,
     {{"batchid", "closedate", "transactioncount", "         amount"},
      {"1", "2031-03-15T12:00:00.000Z", "1", "           5.00"}}},
    {kClosedBatchTransactions,
     {{"gateid", "transtype", "transdate", "cardtype", "last4", "         amount", "approved", "authcode",
       "responsecode", "clienttransref", "batchid"},
      {"100001", "Sale", "2031-03-15T11:00:00.000Z", "VISA", "0026", "           5.00", "Y", "907919", "0", "", "1"}}},
    {kOpenAuths,
     {{"gateid", "transtype", "transdate", "cardtype", "last4", "approved", "         amount", "authcode",
       "responsecode", "clienttransref"},
      {"100003", "Auth", "2031-03-15T13:00:00.000Z", "MC", "4444", "Y", "          30.00", "654321", "0", "INV-3"}}},
    {kTransactionDetails,
     {{"gateid", "transtype", "approved", "         amount", "firstname", "lastname"},
      {"100001", "Sale", "Y", "           5.00", "", "Lee"}}},
    {kSearchTransactions,
     {{"gateid", "transtype", "approved", "         amount", "firstname", "lastname"},
      {"100001", "Sale", "Y", "           5.00", "", "Lee"}}},
};

// One run of the test: result goes to the service as its --result argument, and typed selects the
// client path and with it the SOAP version expected for three of the operations.
struct Form {
  const char* result;  // how the service writes its results: escaped, markup, short
  bool typed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Form. It
// names the parameter in the test output, for example "short, typed", where the default would be a
// dump of bytes.
void PrintTo(const Form& form, std::ostream* out) { *out << form.result << (form.typed ? ", typed" : ", raw"); }

// The service as a process of its own, on a free port over HTTPS.
class StrictService {
 public:
  // Returns only once the service has reported its port, so a test can connect at once. If the
  // service does not report one, the constructor throws and the members already built, the process
  // and the folder, are destroyed.
  explicit StrictService(const char* result) {
    // Written before the process starts, since the command line below hands it this path.
    WriteFileBytes(folder_.Path() / "documents.json", kDocuments);
    const sandbox::TlsFiles& tls = SharedTestCertificates().Server();
    // Started here and not in an initializer, because the documents must be on disk first. Both
    // namespaces come from the client's own contract headers, so the service checks requests
    // against the same names the client uses.
    process_.emplace(kDebianPython,
                     std::vector<std::string>{SoapPeerScript("strict_gateway.py").native(), "--transact-namespace",
                                              std::string(services::kTransactNamespace), "--reports-namespace",
                                              std::string(services::kReportsNamespace), "--documents",
                                              (folder_.Path() / "documents.json").native(), "--result", result,
                                              "--cert", tls.certificate.native(), "--key", tls.private_key.native()});
    // A steady clock, so a change of the system time can neither cut the wait short nor stretch
    // it.
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    // Waits for the whole first line and not just for some output: a line read halfway could end
    // in the middle of the port number and still parse as a number.
    while (process_->Out().find('\n') == std::string::npos && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(20ms);
    }
    // After a timeout without a newline, find gives npos and substr takes all the output there is.
    // When that is empty, the prefix check below fails and the start counts as failed.
    const std::string first = process_->Out().substr(0, process_->Out().find('\n'));
    const std::string prefix = "listening on https://127.0.0.1:";
    // The exception carries the service's error output, which is where a missing Python module or
    // a bad argument would show.
    if (!first.starts_with(prefix)) throw std::runtime_error("the service did not start: " + process_->Err());
    // What follows the prefix is the port: a line ending in ":40123" gives 40123.
    port_ = std::stoi(first.substr(prefix.size()));
  }

  int Port() const { return port_; }
  std::string Url(const char* path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  // The requests that validated, one line each after the first: "PostXML SOAP 1.2". The
  // service prints each line before it answers, and its output is read as it comes:
  // waits a while for count lines.
  std::vector<std::string> Served(std::size_t count) const {
    // The limit is for all the rounds together. When it passes, the lines found so far are
    // returned, so a missing request shows up as a shorter list in the caller's comparison and not
    // as a hang.
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    std::vector<std::string> lines;
    for (;;) {
      // Each round parses the whole output again from the start, so the lines of the round before
      // must go or they would be counted twice.
      lines.clear();
      const std::string out = process_->Out();
      // Starts after the first newline, which skips the line that announced the port.
      for (std::size_t at = out.find('\n') + 1; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        // Text without a newline is a line still being written. It is left for the next round,
        // when it may be complete.
        if (end == std::string::npos) break;
        lines.push_back(out.substr(at, end - at));
        at = end + 1;
      }
      // Returns all complete lines, even when there are more than count, so a comparison with an
      // exact list also catches a surplus request that has been printed by then.
      if (lines.size() >= count || std::chrono::steady_clock::now() > give_up) return lines;
      std::this_thread::sleep_for(20ms);
    }
  }
  std::string Errors() const { return process_->Err(); }

 private:
  // Declared before the process, so it is destroyed after it: the documents file stays in place
  // for as long as the service can run.
  TempFolder folder_;
  std::optional<ChildProcess> process_;
  // Stays 0 only until the constructor has read the port. An object whose constructor threw is
  // never seen by a test.
  int port_ = 0;
};

class StrictSoapService : public ::testing::TestWithParam<Form> {};

INSTANTIATE_TEST_SUITE_P(Forms, StrictSoapService,
                         ::testing::Values(Form{"escaped", true}, Form{"markup", true}, Form{"short", true},
                                           Form{"markup", false}));

// Sends eight requests through one client: a sale, a batch close and six reports. Each answer is
// compared with its grid as it comes, and the service's own list of validated requests is compared
// at the end.
TEST_P(StrictSoapService, EveryRequestValidatesAndEveryAnswerIsRead) {
  const Form form = GetParam();
  const StrictService service(form.result);
  GatewayClient gateway;
  // The service's certificate comes from the tests' own CA, so the client needs that CA's file to
  // accept the HTTPS connection.
  gateway.ApplyTransport({.ca_bundle = SharedTestCertificates().CaFile().native()});
  // Connections meant for the client's built-in host and port go to the local service instead, so
  // a call that uses the built-in address stays on this machine too.
  gateway.RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                              "127.0.0.1:" + std::to_string(service.Port()));
  ConnectionSettings settings = TestConnectionSettings();
  // This one setting picks the path: true for the typed one, false for the raw one. The
  // transaction hosts and the report options below take the same settings.
  settings.use_httprio = form.typed;
  settings.trans_url = service.Url("/wswebservices/transact.asmx");

  HeadlessHost transactions;
  transactions.settings = settings;
  TransactionInputs sale;
  sale.transaction_type = "Sale";
  sale.card_number = "4012000033330026";
  sale.expiry_month = "12";
  sale.expiry_year = "2099";
  sale.amount = "5.00";
  gateway.ProcessTransaction(transactions, sale);
  EXPECT_EQ(Cells(transactions.grid), kSaleGrid);
  EXPECT_EQ(transactions.accepted, 1);

  // A host of its own, so the close is checked against a grid that holds nothing of the sale.
  HeadlessHost close;
  close.settings = settings;
  close.close_batch_mode = true;
  close.reply_count = 1;
  gateway.RequestBatchClose(close);
  EXPECT_EQ(Cells(close.grid), kCloseGrid);
  EXPECT_THAT(close.error_answers, ::testing::IsEmpty());

  ReportInputs inputs;
  inputs.user_name = "1032";
  // The ampersand and the less-than sign must be escaped in the request. Put in as they are, they
  // would break the XML and the service could not validate it.
  inputs.password = "p&ss<1";
  inputs.site_id = "228226448";
  inputs.start_date = {2031, 3, 15, 11, 0, 27, 359};
  inputs.end_date = {2031, 3, 16, 11, 0, 27, 359};
  inputs.batch_id = "1";
  inputs.gateway_id = "100001";
  inputs.max_records = "0";
  // A document inside a request value: its own tags have to reach the service without upsetting
  // the structure of the request around them.
  inputs.search_document = "<search><lastname>Lee</lastname><transtype>SALE</transtype></search>";
  // One set of inputs serves all six reports, while the host is new for each, so rows and errors
  // of one report cannot show in the next.
  for (const ReportCase& c : kReports) {
    SCOPED_TRACE(std::string(kReportNames.at(c.report)));
    HeadlessReportHost reports;
    gateway.RequestReport(reports, c.report, c.report, inputs,
                          ReportCallOptions(settings, service.Url("/wswebservices/reports.asmx")));
    // The expected grids describe the finished state, so this has to come before the cells are
    // compared.
    FinishResultGrid(reports.grid);
    EXPECT_EQ(Cells(reports.grid), c.grid);
    EXPECT_THAT(reports.error_answers, ::testing::IsEmpty());
  }

  // Every request validated: the service served each, in the version of its path.
  const char* soap12 = form.typed ? "SOAP 1.1" : "SOAP 1.2";
  // Eight is the sale, the close and the six reports. The sale, the close and SearchTransactions
  // go out in the SOAP version of the path under test, and the other five reports in SOAP 1.1 on
  // both. On a mismatch the service's error output is added to the failure message.
  EXPECT_THAT(service.Served(8),
              ::testing::ElementsAre(std::string("PostXML ") + soap12, std::string("CloseBatch ") + soap12,
                                     "GetOpenBatch SOAP 1.1", "GetBatchHistory SOAP 1.1",
                                     "GetClosedBatchTransactions SOAP 1.1", "GetOpenAuths SOAP 1.1",
                                     "GetTransactionDetails SOAP 1.1", std::string("SearchTransactions ") + soap12))
      << service.Errors();
}

}  // namespace
}  // namespace kavron::testing
