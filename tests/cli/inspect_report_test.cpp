// kavron inspect report: a saved report laid out by the window's own splitter and
// layout, the grid on standard output, the count and messages beside it, the exit
// status of the report. The grids of the shared fixtures: inspect_shared_grids_test.cpp.
#include <gtest/gtest.h>

#include "tests/cli/cli_runner.h"
#include "tests/support/grid_cases.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {
namespace {

std::string ReportFile(const std::string& name) { return (FixturesFolder() / "reports" / name).native(); }

// A report that did not come (an error answer, a text that holds none) gives its message
// alone: neither "No data found" nor a count.
TEST(InspectReport, TheCountTheMessagesAndTheExitStatus) {
  struct Case {
    std::string report;
    std::string file;
    int exit_code;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"open-batch", "open_batch_raw.xml", 0, "Transactions: 3\n"},
      {"1", "batch_history_typed.xml", 0, "Transactions: 2\n"},
      {"open-auths", "open_auths_empty_typed.xml", 0, "kavron: No data found\nTransactions: 0\n"},
      {"4", "details_error_raw.xml", 2, "kavron: Transaction Error: 25 response: Transaction Not Found\n"},
      // The layout of another report: its container is not in the text.
      {"search-transactions", "batch_history_typed.xml", 3, "kavron: The reply holds no report of the gateway\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report + " " + c.file);
    const CliRun run = RunCli({"inspect", "report", c.report, ReportFile(c.file)});
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.err, c.err);
  }
}

// Batch History and Closed Batch Transactions share their container and record tags:
// the same text lists the same records under either.
TEST(InspectReport, ReportsSharingTheirTagsListTheSameRecords) {
  const CliRun history = RunCli({"inspect", "report", "batch-history", ReportFile("batch_history_typed.xml")});
  const CliRun closed =
      RunCli({"inspect", "report", "closed-batch-transactions", ReportFile("batch_history_typed.xml")});
  EXPECT_EQ(history.out, closed.out);
  EXPECT_EQ(closed.err, "Transactions: 2\n");
}

TEST(InspectReport, JsonCarriesTheGridTheCountTheStatusAndTheMessages) {
  const CliRun listed = RunCli({"inspect", "report", "5", "--format", "json", ReportFile("search_typed.xml")});
  EXPECT_EQ(listed.exit_code, 0);
  EXPECT_EQ(listed.out,
            "{\"rows\":[{\"gateid\":\"100004\",\"transtype\":\"SALE\",\"approved\":\"Y\",\"AMOUNT\":\"12.3400\","
            "\"firstname\":\"Ann\"},{\"gateid\":\"CREDIT\",\"transtype\":\"100005\",\"approved\":\"7.25\","
            "\"AMOUNT\":\"N\",\"firstname\":\"Bo\"}],\"transactions\":2,\"errors\":[]}\n");
  EXPECT_EQ(listed.err, "");

  const CliRun error = RunCli({"inspect", "report", "4", "--format", "json", ReportFile("details_error_raw.xml")});
  EXPECT_EQ(
      error.out,
      "{\"rows\":[],\"transactions\":0,\"errors\":[\"Transaction Error: 25 response: Transaction Not Found\"]}\n");
  const CliRun none = RunCli({"inspect", "report", "3", "--format", "json", ReportFile("open_auths_empty_typed.xml")});
  EXPECT_EQ(none.out, "{\"rows\":[],\"transactions\":0,\"status\":\"No data found\",\"errors\":[]}\n");
}

TEST(InspectReport, OnATerminalTheGridIsATable) {
  const CliRun run = RunCli({"inspect", "report", "batch-history", ReportFile("batch_history_typed.xml")}, true);
  EXPECT_EQ(run.out,
            "batchid  closedate                 transactioncount           amount\n"
            "-------  ------------------------  ----------------  ---------------\n"
            "2        2031-03-15T09:30:00.000Z  2                           22.39\n"
            "1        2031-03-14T17:05:10.250Z  1                            0.01\n");
}

TEST(InspectReport, CsvQuotesWhatNeedsIt) {
  TempFolder folder;
  WriteFileBytes(folder / "r.xml",
                 "<Transactions><Transaction><firstname>A, \"B\"</firstname><amount>1</amount></Transaction>"
                 "</Transactions>");
  const CliRun run = RunCli({"inspect", "report", "4", "--format", "csv", (folder / "r.xml").native()});
  EXPECT_EQ(run.out, "firstname,amount\r\n\"A, \"\"B\"\"\",\r\n");  // without the amount's padding
}

TEST(InspectReport, BadUsage) {
  const CliRun unknown = RunCli({"inspect", "report", "6", ReportFile("search_typed.xml")});
  EXPECT_EQ(unknown.exit_code, 64);
  EXPECT_EQ(unknown.err.rfind("kavron: N: not a report: open-batch (0), batch-history (1), ", 0), 0u);

  const CliRun missing = RunCli({"inspect", "report", "0", "/nonexistent/report.xml"});
  EXPECT_EQ(missing.exit_code, 64);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "kavron: Cannot open file \"/nonexistent/report.xml\". No such file or directory\n");
}

}  // namespace
}  // namespace kavron::testing
