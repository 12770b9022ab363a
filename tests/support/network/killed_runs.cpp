/*
 * Kills a program again and again while it works through a list of sales, then checks that each
 * sale was approved exactly once. The sandbox's journal size serves as the progress mark that
 * decides when to kill. SaleOfItsOwnAmount gives each line a different amount, by which the final
 * check tells the lines apart.
 */
#include "tests/support/network/killed_runs.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "tests/support/child_process.h"

namespace kavron::testing {

std::string SaleOfItsOwnAmount(int i) {
  return "Sale,,4111111111111111,123,12,2099," + std::to_string(i + 100) + ".00," + std::to_string(i);
}

std::size_t GatedTransactions(SandboxRunner& sandbox) {
  return sandbox.Server().State().Read([](const sandbox::GatewayState& state) { return state.journal.size(); });
}

void KillRunsAtRandomPoints(const std::string& program, const std::vector<std::string>& args, SandboxRunner& sandbox,
                            int lines, int kills, std::mt19937& random, int& killed) {
  std::vector<std::size_t> points;
  std::uniform_int_distribution<std::size_t> point(0, static_cast<std::size_t>(lines) - 1);
  for (int k = 0; k < kills; ++k) points.push_back(point(random));
  // Ascending, so each run waits for a journal size no lower than the run before.
  std::ranges::sort(points);
  std::uniform_int_distribution<int> extra_us(0, 3000);
  killed = 0;
  for (const std::size_t at : points) {
    ChildProcess run(program, args);
    // Bounds the wait for a run that ends or stalls before reaching its point.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (GatedTransactions(sandbox) < at && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Up to 3 ms more, so that kills also land between two journal entries.
    std::this_thread::sleep_for(std::chrono::microseconds(extra_us(random)));
    run.Signal(SIGKILL);
    const int status = run.Wait();
    // 137 means the kill ended the run; 0 means it had finished first, which is allowed but not
    // counted in killed.
    ASSERT_TRUE(status == 128 + SIGKILL || status == 0) << status << "\n" << run.Err();
    if (status == 128 + SIGKILL) ++killed;
  }
}

void ExpectEveryLineApprovedOnce(const std::vector<std::pair<std::string, std::string>>& rows, int lines) {
  std::map<std::string, int> approved;
  for (const auto& [amount, flag] : rows) {
    EXPECT_EQ(flag, "Y") << amount;
    ++approved[amount];
  }
  for (int i = 1; i <= lines; ++i) {
    const std::string amount = std::to_string(i + 100) + ".00";
    // The lookup adds a missing amount with count 0, so the size check below fails only for
    // amounts outside the list.
    EXPECT_EQ(approved[amount], 1) << "line " << i << " (" << amount << ")";
  }
  EXPECT_EQ(approved.size(), static_cast<std::size_t>(lines));
}

}  // namespace kavron::testing
