// The shared table of fixtures (tests/fixtures/grid_cases.txt): kavron inspect prints
// exactly the grid that the main window shows for the same replies and reports
// (tests/gui/shared_grid_cases_test.cpp reads the table too).
#include <gtest/gtest.h>

#include "tests/cli/cli_runner.h"
#include "tests/support/grid_cases.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {
namespace {

class SharedGridCases : public ::testing::TestWithParam<GridCase> {};

TEST_P(SharedGridCases, PrintsTheExpectedGridAsTsv) {
  const GridCase& c = GetParam();
  std::vector<std::string> args = {"inspect"};
  if (c.page == GridCase::Page::kReports) {
    args.insert(args.end(), {"report", std::to_string(c.report)});
  } else {
    args.push_back("reply");
    if (c.page == GridCase::Page::kCloseBatch) args.push_back("--close-batch");
  }
  args.insert(args.end(), {"--format", "tsv"});
  for (const std::filesystem::path& reply : c.replies) args.push_back(reply.native());
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.out, ReadFileBytes(c.expected)) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SharedGridCases, ::testing::ValuesIn(ReadGridCases()),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kavron::testing
