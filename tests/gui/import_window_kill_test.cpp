// The import window (the program's windows offscreen, as a process of their own) killed
// with SIGKILL at random points of a run against the sandbox, then started again over
// the same file, until a run ends: the sandbox's Open Batch report must list every line
// approved exactly once, none missing. A stop signal (SIGTERM, SIGHUP, SIGINT) during a
// run is a confirmed cancel: the record under way finished, the file rewritten with the
// lines not sent, then the windows close and the settings are saved; a second one ends
// the program at once, and the next start sends what the first did not, once.
#include <gmock/gmock.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "batch/batch_file.h"
#include "core/gateway_client.h"
#include "core/report_request.h"
#include "platform/text.h"
#include "tests/support/child_process.h"
#include "tests/support/headless_report_host.h"
#include "tests/support/network/killed_runs.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/temp_folder.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

constexpr int kLines = 300;
constexpr int kKills = 22;

// The amount and approval flag of every row of the site's Open Batch report.
std::vector<std::pair<std::string, std::string>> OpenBatch(SandboxRunner& sandbox) {
  const std::int32_t site = sandbox.Server().State().Read(
      [](const sandbox::GatewayState& state) { return state.journal.empty() ? 0 : state.journal.front().site_id; });
  ReportInputs inputs;
  inputs.user_name = "1032";
  inputs.password = "x";
  inputs.site_id = std::to_string(site);
  GatewayClient gateway;
  HeadlessReportHost host;
  gateway.RequestReport(host, kOpenBatch, kOpenBatch, inputs,
                        ReportCallOptions(TestConnectionSettings(), sandbox.HttpReportsUrl()));
  FinishResultGrid(host.grid);
  int amount = -1;
  int approved = -1;
  for (int col = 0; col < host.grid.ColCount(); ++col) {
    if (host.grid.Cell(col, 0) == "approved") approved = col;
    if (text::Trim(host.grid.Cell(col, 0)) == "amount") amount = col;
  }
  std::vector<std::pair<std::string, std::string>> rows;
  for (int row = 1; row < host.grid.RowCount(); ++row) {
    rows.emplace_back(text::Trim(host.grid.Cell(amount, row)), host.grid.Cell(approved, row));
  }
  return rows;
}

TEST(ImportWindowKilled, EveryLineIsApprovedExactlyOnceAfterKillsAndNewStarts) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttpAndHttps);
  TempFolder folder;
  const std::string file = (folder / "batch.ccdata").native();
  std::vector<std::string> lines;
  for (int i = 1; i <= kLines; ++i) lines.push_back(SaleOfItsOwnAmount(i));
  WriteBatchFile(file, lines);
  const std::vector<std::string> args = {folder.Path().native(), file, sandbox.HttpsTransactUrl(),
                                         sandbox.HttpsReportsUrl(), SandboxRunner::CaFile().native()};

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int kills = 0;
  ASSERT_NO_FATAL_FAILURE(
      KillRunsAtRandomPoints(KAVRON_IMPORT_WINDOW_CHILD, args, sandbox, kLines, kKills, random, kills));
  EXPECT_GE(kills, 20);

  ChildProcess last(KAVRON_IMPORT_WINDOW_CHILD, args);
  ASSERT_EQ(last.Wait(), 0) << last.Err();
  EXPECT_EQ(last.Out(), "done\n");

  ExpectEveryLineApprovedOnce(OpenBatch(sandbox), kLines);
}

// Four sales of their own amounts; the sandbox answers the first at once and holds the
// second's reply for 1.5 s, during which the signal comes.
class ImportWindowStopped : public ::testing::TestWithParam<int> {
 protected:
  ImportWindowStopped() {
    WriteFileBytes(file_, kLines);
    sandbox_.InjectFault({});
    sandbox_.InjectFault({.delay = std::chrono::milliseconds(1500)});
  }

  std::unique_ptr<ChildProcess> Start() {
    return std::make_unique<ChildProcess>(
        KAVRON_IMPORT_WINDOW_CHILD,
        std::vector<std::string>{folder_.Path().native(), file_, sandbox_.HttpsTransactUrl(),
                                 sandbox_.HttpsReportsUrl(), SandboxRunner::CaFile().native()});
  }
  void AwaitSecondRecord() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (GatedTransactions(sandbox_) < 1 || sandbox_.Received().size() < 2) {
      ASSERT_LT(std::chrono::steady_clock::now(), give_up);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  static constexpr const char* kLines =
      "Sale,,4111111111111111,,12,2099,10.00,1\r\n"
      "Sale,,378282246310005,,12,2099,7.25,2\r\n"
      "Sale,,4111111111111111,,12,2099,3.00,3\r\n"
      "Sale,,378282246310005,,12,2099,4.00,4\r\n";

  SandboxRunner sandbox_{SandboxRunner::Serve::kHttpAndHttps};
  TempFolder folder_;
  std::string file_ = (folder_ / "batch.ccdata").native();
  std::string settings_file_ = (folder_ / "kavron_client.INI").native();
};

std::string SignalName(const ::testing::TestParamInfo<int>& info) { return sigabbrev_np(info.param); }

INSTANTIATE_TEST_SUITE_P(Signals, ImportWindowStopped, ::testing::Values(SIGTERM, SIGHUP, SIGINT), SignalName);

TEST_P(ImportWindowStopped, TheRunStopsAfterTheRecordUnderWayTheFileKeepsTheRestAndTheWindowsCloseSavingTheSettings) {
  const std::unique_ptr<ChildProcess> window = Start();
  AwaitSecondRecord();
  window->Signal(GetParam());
  EXPECT_EQ(window->Wait(), 0) << window->Err();
  EXPECT_EQ(sandbox_.Received().size(), 2u);
  EXPECT_EQ(ReadFileBytes(file_),
            "Sale,,4111111111111111,,12,2099,3.00,3\r\n"
            "Sale,,378282246310005,,12,2099,4.00,4\r\n");
  EXPECT_THAT(ReadFileBytes(settings_file_),
              ::testing::HasSubstr("TRANSURLSSL=" + sandbox_.HttpsTransactUrl() + "\r\n"));
}

TEST_P(ImportWindowStopped, ASecondSignalEndsTheProgramAtOnceAndTheNextStartSendsTheRestOnce) {
  const int second = GetParam() == SIGTERM ? SIGINT : SIGTERM;
  const std::unique_ptr<ChildProcess> window = Start();
  AwaitSecondRecord();
  window->Signal(GetParam());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  window->Signal(second);
  EXPECT_EQ(window->Wait(), 128 + second);
  EXPECT_EQ(ReadFileBytes(file_), kLines);
  EXPECT_FALSE(std::filesystem::exists(settings_file_));

  const std::unique_ptr<ChildProcess> again = Start();
  ASSERT_EQ(again->Wait(), 0) << again->Err();
  EXPECT_EQ(again->Out(), "done\n");
  std::map<std::string, int> approved;
  for (const auto& [amount, flag] : OpenBatch(sandbox_)) {
    EXPECT_EQ(flag, "Y") << amount;
    ++approved[amount];
  }
  EXPECT_EQ(approved, (std::map<std::string, int>{{"10.00", 1}, {"7.25", 1}, {"3.00", 1}, {"4.00", 1}}));
}

}  // namespace
}  // namespace kavron::testing
