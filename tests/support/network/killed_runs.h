#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/network/sandbox_runner.h"

// A batch program killed at random points of runs against the sandbox, and the check
// that every line was approved exactly once all the same.
namespace kavron::testing {

// Line i (from 1) of such a run: a sale of its own amount, i + 100 whole units, so that
// the report tells the lines apart.
std::string SaleOfItsOwnAmount(int i);

// The transactions the sandbox has given a gate id so far.
std::size_t GatedTransactions(SandboxRunner& sandbox);

// Starts program with args kills times, each run killed (SIGKILL) once the sandbox has
// given a gate id to a number of transactions drawn at random below lines (the runs in
// rising order of them), and up to 3 ms later; a run may end first. Counts the runs
// the kill ended in killed; fails fatally when a run ends otherwise.
void KillRunsAtRandomPoints(const std::string& program, const std::vector<std::string>& args, SandboxRunner& sandbox,
                            int lines, int kills, std::mt19937& random, int& killed);

// Every line's amount (SaleOfItsOwnAmount) listed exactly once among the rows (amount,
// approved flag) and approved, and no other row.
void ExpectEveryLineApprovedOnce(const std::vector<std::pair<std::string, std::string>>& rows, int lines);

}  // namespace kavron::testing
