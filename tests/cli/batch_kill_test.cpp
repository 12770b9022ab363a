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
#include "tests/support/network/killed_runs.h"

namespace kavron::testing {
namespace {

constexpr int kLines = 400;
constexpr int kKills = 24;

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
  for (int i = 1; i <= kLines; ++i) content += SaleOfItsOwnAmount(i) + "\r\n";
  WriteFileBytes(file, content);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<std::string> args = {"batch", "run", file, "--allow-duplicates", "--resume"};
  for (const std::string& option : settings.PathOptions(Path::kRaw, sandbox)) args.push_back(option);
  int kills = 0;
  ASSERT_NO_FATAL_FAILURE(KillRunsAtRandomPoints(KAVRON_PROGRAM, args, sandbox, kLines, kKills, random, kills));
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

  ExpectEveryLineApprovedOnce(OpenBatch(settings, sandbox), kLines);
}

}  // namespace
}  // namespace kavron::testing
