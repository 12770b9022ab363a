// kavron report against the sandbox on both paths: each report's grid as the Reports
// tab lays it out, every input where the request carries it, the outputs, the exit
// statuses and the messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sandbox/soap_request.h"
#include "tests/cli/cli_runner.h"
#include "tests/cli/sandbox_settings.h"
#include "tests/support/network/socket_peer.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// TSV as rows of cells, the cells of the column headed "transdate" or "closedate" (the
// sandbox's clock) read "TIME".
std::vector<std::vector<std::string>> TsvRows(const std::string& tsv) {
  // Rows come out as uneven as the text is: a line without tabs, even a blank one, gives a row of
  // one cell, and empty text gives no rows.
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  // A line counts once its newline is found, so text after the last newline is dropped, and output
  // that lacks its final newline shows up as a missing row.
  for (std::size_t end; (end = tsv.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = tsv.substr(start, end - start);
    rows.emplace_back();
    std::size_t cell = 0;
    for (std::size_t tab; (tab = line.find('\t', cell)) != std::string::npos; cell = tab + 1) {
      rows.back().push_back(line.substr(cell, tab - cell));
    }
    // The text after the last tab is a cell too, even when empty: "a\tb\t" gives three cells, so
    // an empty last column still compares equal.
    rows.back().push_back(line.substr(cell));
  }
  // Row 0 must be the headings, as they pick the columns to mask. The heading itself stays, and
  // at() throws if a record has fewer cells than the masked column needs.
  for (std::size_t col = 0; !rows.empty() && col < rows[0].size(); ++col) {
    if (rows[0][col] != "transdate" && rows[0][col] != "closedate") continue;
    for (std::size_t r = 1; r < rows.size(); ++r) rows[r].at(col) = "TIME";
  }
  return rows;
}

// Right-aligns text to the amount column's 15 characters: "12.34" gets ten spaces in front and the
// heading "amount" nine. The text must not exceed 15 characters, because the unsigned subtraction
// would wrap and the string constructor would throw.
std::string Padded(const std::string& text) { return std::string(15 - text.size(), ' ') + text; }

// Each test runs once per path, and GoogleTest builds a new fixture for every run. Requests and
// transactions therefore do not carry over, which is why tests can expect the first transaction to
// be 100001 and count requests from zero.
class ReportCommand : public ::testing::TestWithParam<Path> {
 protected:
  // kavron report NAME --settings ... <path options> args...
  CliRun Report(const std::string& name, std::vector<std::string> args = {}, bool terminal = false) {
    std::vector<std::string> line = {"report", name};
    for (const std::string& option : settings_.PathOptions(GetParam(), sandbox_)) line.push_back(option);
    // The test's own arguments go last, after the options that select the path and the sandbox.
    line.insert(line.end(), args.begin(), args.end());
    return RunCli(line, terminal);
  }
  void Transact(const std::string& type, const std::string& card, const std::string& amount,
                std::vector<std::string> more = {}) {
    // Transactions are made with --raw whichever path is under test, so both paths report on the
    // same data. --allow-duplicates lets a test repeat a card.
    std::vector<std::string> line = {"transaction", "--settings", settings_.File(),    "--raw", "--type",      type,
                                     "--card",      card,         "--amount",          amount,  "--exp-month", "12",
                                     "--exp-year",  "2099",       "--allow-duplicates"};
    line.insert(line.end(), more.begin(), more.end());
    // Status 1 is let through as well as 0, so a test can set up a transaction that is not
    // approved. A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_LE(RunCli(line).exit_code, 1);
  }
  // The latest request of the reports service, read as the sandbox reads it.
  sandbox::SoapRequest LastRequest() const { return sandbox::ReadSoapRequest(sandbox_.LastReceived().body); }

  // Must stay declared before settings_, which is built from it: members are constructed in
  // declaration order and destroyed in reverse.
  SandboxRunner sandbox_{SandboxRunner::Serve::kHttpAndHttps};
  SandboxSettings settings_{sandbox_};
};

INSTANTIATE_TEST_SUITE_P(Paths, ReportCommand, ::testing::Values(Path::kTyped, Path::kRaw), PathName);

TEST_P(ReportCommand, OpenBatchListsTheSitesTransactionsWithTheirAmountsCut) {
  Transact("Sale", "4111111111111111", "12.34");
  // This sale comes back unapproved, with code 05 and no authcode, yet it is listed in batch 1 and
  // counted in "Transactions: 2".
  Transact("Sale", "5555555555554444", "10.05");
  const CliRun run = Report("open-batch");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(TsvRows(run.out),
            (std::vector<std::vector<std::string>>{
                {"gateid", "transtype", "transdate", "cardtype", "last4", Padded("amount"), "approved", "authcode",
                 "responsecode", "clienttransref", "batchid"},
                {"100001", "Sale", "TIME", "VISA", "1111", Padded("12.34"), "Y", "907919", "0", "", "1"},
                {"100002", "Sale", "TIME", "MC", "4444", Padded("10.05"), "N", "", "05", "", "1"}}));
  EXPECT_EQ(run.err, "Transactions: 2\n");
  const sandbox::SoapRequest request = LastRequest();
  EXPECT_EQ(request.operation, "GetOpenBatch");
  EXPECT_EQ(*request.Field("UserName"), "1032");
  // The ampersand must be escaped in the request's XML and decoded again on reading, so this also
  // catches a password written into the body unescaped.
  EXPECT_EQ(*request.Field("Password"), "pw&1");
  EXPECT_EQ(*request.Field("SiteID"), "228226448");
}

// A search pads its amount without cutting it.
TEST_P(ReportCommand, SearchListsTheMatchesOfEveryCriterionAndTheType) {
  // The three transactions share a city, and each of the other two misses one criterion: 7.00 has
  // the wrong first name and 3.00 the wrong type. That leaves 100001 as the single match.
  Transact("Sale", "4111111111111111", "12.34", {"--first-name", "Ann", "--city", "Ottawa"});
  Transact("Sale", "4111111111111111", "7.00", {"--first-name", "Bo", "--city", "Ottawa"});
  Transact("Auth", "4111111111111111", "3.00", {"--first-name", "Ann", "--city", "Ottawa"});
  const CliRun run = Report("search-transactions", {"--where", "firstname=Ann", "--where", "city=Ottawa", "--type",
                                                    "SALE", "--max-records", "5"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const auto rows = TsvRows(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at(0), "gateid");
  EXPECT_EQ(rows[0].at(6), Padded("amount"));
  EXPECT_EQ(rows[1].at(0), "100001");
  EXPECT_EQ(rows[1].at(6), Padded("12.34"));
  EXPECT_EQ(run.err, "Transactions: 1\n");
  const sandbox::SoapRequest request = LastRequest();
  // The criteria keep their order on the command line, and the type follows them as one more
  // element.
  EXPECT_EQ(*request.Field("SearchXML"),
            "<search><firstname>Ann</firstname><city>Ottawa</city><transtype>SALE</transtype></search>");
  EXPECT_EQ(*request.Field("MaxRecords"), "5");
  EXPECT_EQ(*request.Field("RecordCountOnly"), "false");

  // Without a name or a type all three Ottawa transactions match, so the count is 3, and the grid
  // shrinks to one column with one row.
  const CliRun count = Report("search-transactions", {"--where", "city=Ottawa", "--record-count-only"});
  EXPECT_EQ(count.out, "recordcount\n3\n");
  EXPECT_EQ(*LastRequest().Field("RecordCountOnly"), "true");
  EXPECT_EQ(*LastRequest().Field("SearchXML"), "<search><city>Ottawa</city></search>");
}

// Each input goes where the report's request carries it: short dates for Batch
// History and the search, date-times with the pickers' time of day for Open Auths.
TEST_P(ReportCommand, EveryInputReachesTheRequest) {
  // No transactions are set up here: the reports' output is ignored and just the request each one
  // sent is read back.
  Report("batch-history", {"--start-date", "2031-03-01", "--end-date", "2031-03-15"});
  EXPECT_EQ(*LastRequest().Field("StartDate"), "2031-03-01");
  EXPECT_EQ(*LastRequest().Field("EndDate"), "2031-03-15");

  Report("open-auths", {"--start-date", "2031-03-01", "--end-date", "2031-03-15"});
  // The time of day is fixed, but the zone may be Z or an offset, so the pattern accepts either.
  EXPECT_THAT(*LastRequest().Field("StartDate"), MatchesRegex(R"(2031-03-01T11:00:27\.359(Z|[-+]\d\d:\d\d))"));
  EXPECT_THAT(*LastRequest().Field("EndDate"), MatchesRegex(R"(2031-03-15T11:00:27\.359(Z|[-+]\d\d:\d\d))"));

  Report("closed-batch-transactions", {"--batch-id", "7"});
  EXPECT_EQ(*LastRequest().Field("BatchID"), "7");

  Report("transaction-details", {"--gateway-id", "100001"});
  EXPECT_EQ(LastRequest().operation, "GetTransactionDetails");
  // This operation's user field is spelled Username, where GetOpenBatch has UserName.
  EXPECT_EQ(*LastRequest().Field("Username"), "1032");
  EXPECT_EQ(*LastRequest().Field("GatewayID"), "100001");

  Report("search-transactions", {"--start-date", "2031-02-28"});
  EXPECT_EQ(*LastRequest().Field("StartDate"), "2031-02-28");
  // Without --max-records the request still carries the field, as 0.
  EXPECT_EQ(*LastRequest().Field("MaxRecords"), "0");
  EXPECT_EQ(*LastRequest().Field("SearchXML"), "");  // no criteria and the type ALL
}

TEST_P(ReportCommand, TheProfileChoosesTheCredentials) {
  Report("open-batch", {"--profile", "Hotel"});
  // The user and the site both change with the profile; the default run of open-batch sends 1032
  // and 228226448.
  EXPECT_EQ(*LastRequest().Field("UserName"), "1036");
  EXPECT_EQ(*LastRequest().Field("SiteID"), "500664807");
}

TEST_P(ReportCommand, WithoutRecordsNoGridIsShown) {
  const CliRun run = Report("batch-history");
  // An empty report is still a success: standard output stays empty, while the notice and the zero
  // count go to the error stream.
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kavron: No data found\nTransactions: 0\n");
}

// No report came: the error alone, not "No data found" and a count as if one had.
TEST_P(ReportCommand, TheGatewaysErrorAnswerIsExitStatus2) {
  const CliRun run = Report("transaction-details", {"--gateway-id", "999"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kavron: Transaction Error: 25 response: Transaction Not Found\n");
}

// Both paths raise the fault's text and fail the exchange.
TEST_P(ReportCommand, ASoapFaultFailsTheExchange) {
  sandbox_.InjectFault({.soap_fault = "Gateway busy"});
  // Status 3 marks an exchange that failed, apart from status 2 for an error the gateway answered
  // with.
  const CliRun run = Report("open-batch");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kavron: Gateway busy\n");
}

TEST_P(ReportCommand, ATransportFailureFailsTheExchange) {
  const int closed = ClosedLoopbackPort();
  const CliRun run =
      Report("open-batch", {"--url", "https://127.0.0.1:" + std::to_string(closed) + "/wswebservices/reports.asmx"});
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_THAT(run.err,
              MatchesRegex("kavron: Failed to connect to 127\\.0\\.0\\.1 port " + std::to_string(closed) + "[^\n]*\n"));
  // Shows that --url replaced the sandbox's address and that nothing was sent there instead.
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
}

// On the typed path a batch id that is no whole number stops the request before
// anything is sent, with the conversion's message; the raw path sends it as text.
TEST_P(ReportCommand, ABatchIdThatIsNoNumber) {
  const CliRun run = Report("closed-batch-transactions", {"--batch-id", "7x"});
  if (GetParam() == Path::kTyped) {
    EXPECT_EQ(run.exit_code, 64);
    EXPECT_EQ(run.err, "kavron: Batch ID: '7x' is not a valid integer value\n");
    EXPECT_THAT(sandbox_.Received(), IsEmpty());
  } else {
    EXPECT_EQ(*LastRequest().Field("BatchID"), "7x");
  }
}

TEST_P(ReportCommand, AnInputTheReportDoesNotTakeIsRefused) {
  // Each option here is a valid input of some other report, so the refusal depends on the pairing
  // and not on an unknown option.
  for (const auto& [report, option, value] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"open-batch", "--batch-id", "1"},
           {"open-batch", "--start-date", "2031-03-01"},
           {"transaction-details", "--where", "city=Ottawa"},
           {"batch-history", "--type", "SALE"},
           {"closed-batch-transactions", "--max-records", "3"},
       }) {
    SCOPED_TRACE(report + " " + option);
    const CliRun run = Report(report, {option, value});
    EXPECT_EQ(run.exit_code, 64);
    // The option goes into the pattern unescaped, which works because these names hold just
    // letters and hyphens.
    EXPECT_THAT(run.err, MatchesRegex("kavron: " + option + ": not an input of .*\n"));
  }
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
}

TEST_P(ReportCommand, TheReportUrlOrTheNonSslOne) {
  Report("open-batch");
  EXPECT_TRUE(sandbox_.LastReceived().tls);
  Report("open-batch", {"--non-ssl"});
  EXPECT_FALSE(sandbox_.LastReceived().tls);
  Report("open-batch", {"--url", sandbox_.HttpReportsUrl()});
  EXPECT_FALSE(sandbox_.LastReceived().tls);
  // Three commands, three requests: a report that sent anything besides its own request would
  // break this count.
  EXPECT_EQ(sandbox_.Received().size(), 3u);
}

// TSV is the grid as the window holds it, amounts padded; CSV and JSON are for programs:
// without the padding, and JSON an object per record.
TEST_P(ReportCommand, OutputFormats) {
  // The reference holds a comma and quotes so that each format has to treat it: CSV wraps it in
  // quotes and doubles the inner ones, JSON puts backslashes before them, and the table prints it
  // as it is.
  Transact("Auth", "4111111111111111", "3.00", {"--reference", "a,\"b\""});
  const CliRun csv = Report("open-auths", {"--format", "csv"});
  EXPECT_THAT(csv.out, MatchesRegex("gateid,transtype,transdate,cardtype,last4,approved,amount,authcode,"
                                    "responsecode,clienttransref\r\n"
                                    "100001,Auth,[-0-9T:.Z]+,VISA,1111,Y,3.00,[0-9]+,0,\"a,\"\"b\"\"\"\r\n"));
  EXPECT_EQ(csv.err, "Transactions: 1\n");

  const CliRun json = Report("open-auths", {"--format", "json"});
  EXPECT_THAT(json.out,
              MatchesRegex("\\{\"rows\":\\[\\{\"gateid\":\"100001\",\"transtype\":\"Auth\",\"transdate\":"
                           "\"[-0-9T:.Z]+\",\"cardtype\":\"VISA\",\"last4\":\"1111\",\"approved\":\"Y\","
                           "\"amount\":\"3.00\",\"authcode\":\"[0-9]+\",\"responsecode\":\"0\","
                           "\"clienttransref\":\"a,\\\\\"b\\\\\"\"\\}\\],\"transactions\":1,\"errors\":\\[\\]\\}\n"));
  // In JSON the count and the errors are part of the object, so the error stream stays empty,
  // unlike with CSV.
  EXPECT_EQ(json.err, "");

  const CliRun none = Report("transaction-details", {"--gateway-id", "999", "--format", "json"});
  EXPECT_EQ(
      none.out,
      "{\"rows\":[],\"transactions\":0,\"errors\":[\"Transaction Error: 25 response: Transaction Not Found\"]}\n");

  // The last argument runs the command as on a terminal. The authorization above is in no closed
  // batch, so there are no records and not even headings are printed.
  const CliRun table = Report("batch-history", {}, true);
  EXPECT_EQ(table.out, "");
  const CliRun listed = Report("open-auths", {"--format", "table"});
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> split;
    std::istringstream in(listed.out);
    for (std::string line; std::getline(in, line);) split.push_back(line);
    return split;
  }();
  // Headings, rule and one record; the ASSERT stops the test before the lines are indexed.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[0], MatchesRegex("gateid  transtype  transdate +cardtype  last4  approved           amount  "
                                     "authcode  responsecode  clienttransref"));
  EXPECT_THAT(lines[1], MatchesRegex("------  ---------  -+  --------  -----  --------  ---------------  --------  "
                                     "------------  --------------"));
  // The amount keeps its 15-character width here, so 3.00 stands right-aligned under its heading.
  // MatchesRegex matches the whole line, so the last cell must have no trailing spaces.
  EXPECT_THAT(lines[2], MatchesRegex("100001  Auth       [-0-9T:.Z]+  VISA      1111   Y                    3.00  "
                                     "[0-9]+ +0             a,\"b\""));
}

}  // namespace
}  // namespace kavron::testing
