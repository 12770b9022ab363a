// The real kavron killed (SIGKILL) at random points of a batch run against the sandbox,
// then resumed with --resume, again and again until a run ends: the sandbox's Open
// Batch report must then list every line approved exactly once, none missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "platform/text.h"
#include "tests/cli/cli_runner.h"
#include "tests/cli/sandbox_settings.h"
#include "tests/support/child_process.h"

namespace kavron::testing {
namespace {

constexpr int kLines = 400;
constexpr int kKills = 24;

// Line i (from 1): a sale of its own amount, i + 100 whole units, so that the report
// tells the lines apart.
std::string Line(int i) {
  return "Sale,,4111111111111111,123,12,2099," + std::to_string(i + 100) + ".00," + std::to_string(i);
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = row.find('\t', start);
    cells.push_back(row.substr(start, tab - start));
    if (tab == std::string::npos) return cells;
    start = tab + 1;
  }
}

// The transactions the sandbox has given a gate id so far.
std::size_t Transactions(SandboxRunner& sandbox) {
  return sandbox.Server().State().Read([](const sandbox::GatewayState& state) { return state.journal.size(); });
}

// The amount and approval flag of every row of the Open Batch report, as kavron report
// open-batch lists it.
std::vector<std::pair<std::string, std::string>> OpenBatch(const SandboxSettings& settings,
                                                           const SandboxRunner& sandbox) {
  std::vector<std::string> args = {"report", "open-batch", "--format", "tsv"};
  for (const std::string& option : settings.PathOptions(Path::kRaw, sandbox)) args.push_back(option);
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::istringstream rows(run.out);
  std::string row;
  std::getline(rows, row);
  std::vector<std::string> header = Cells(row);
  const auto column = [&](const std::string& name) {
    const auto found = std::ranges::find_if(header, [&](const std::string& cell) { return text::Trim(cell) == name; });
    return static_cast<std::size_t>(found - header.begin());
  };
  const std::size_t amount = column("amount");
  const std::size_t approved = column("approved");
  std::vector<std::pair<std::string, std::string>> listed;
  while (std::getline(rows, row)) {
    const std::vector<std::string> cells = Cells(row);
    listed.emplace_back(text::Trim(cells.at(amount)), cells.at(approved));
  }
  return listed;
}

TEST(BatchRunKilled, EveryLineIsApprovedExactlyOnceAfterKillsAndResumes) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttpAndHttps);
  SandboxSettings settings(sandbox);
  const std::string file = (settings.Folder() / "batch.ccdata").native();
  std::string content;
  for (int i = 1; i <= kLines; ++i) content += Line(i) + "\r\n";
  WriteFileBytes(file, content);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Where the kills come: after as many transactions, and up to 3 ms later.
  std::vector<std::size_t> points;
  std::uniform_int_distribution<std::size_t> point(0, kLines - 1);
  for (int k = 0; k < kKills; ++k) points.push_back(point(random));
  std::ranges::sort(points);
  std::uniform_int_distribution<int> extra_us(0, 3000);

  std::vector<std::string> args = {"batch", "run", file, "--allow-duplicates", "--resume"};
  for (const std::string& option : settings.PathOptions(Path::kRaw, sandbox)) args.push_back(option);
  int kills = 0;
  for (const std::size_t at : points) {
    ChildProcess run(KAVRON_PROGRAM, args);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Transactions(sandbox) < at && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(extra_us(random)));
    run.Signal(SIGKILL);
    const int status = run.Wait();
    ASSERT_TRUE(status == 128 + SIGKILL || status == 0) << status << "\n" << run.Err();
    if (status == 128 + SIGKILL) ++kills;
  }
  EXPECT_GE(kills, 20);
  // Kills during a record's call leave it in doubt, for the next run to look up.
  const auto received = sandbox.Received();
  const auto searches = std::ranges::count_if(received, [](const sandbox::ReceivedRequest& request) {
    return request.body.find("SearchTransactions") != std::string::npos;
  });
  EXPECT_GT(searches, 0);
  std::printf("%d kills, %ld searches for lines in doubt\n", kills, static_cast<long>(searches));

  ChildProcess last(KAVRON_PROGRAM, args);
  ASSERT_EQ(last.Wait(), 0) << last.Err();

  std::map<std::string, int> approved;
  for (const auto& [amount, flag] : OpenBatch(settings, sandbox)) {
    EXPECT_EQ(flag, "Y") << amount;
    ++approved[amount];
  }
  for (int i = 1; i <= kLines; ++i) {
    const std::string amount = std::to_string(i + 100) + ".00";
    EXPECT_EQ(approved[amount], 1) << "line " << i << " (" << amount << ")";
  }
  EXPECT_EQ(approved.size(), static_cast<std::size_t>(kLines));
}

}  // namespace
}  // namespace kavron::testing
