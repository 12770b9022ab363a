// The program kavron as a user starts it: its help, its version, bad usage, the
// settings file beside it, a transaction's exit status and output through a pipe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "build_constants.h"
#include "tests/cli/sandbox_settings.h"
#include "tests/support/child_process.h"

namespace kavron::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Finished {
  int exit_code;
  std::string out;
  std::string err;
};

Finished RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& variables = {},
                    const std::string& program = KAVRON_PROGRAM) {
  ChildProcess process(program, args, variables);
  const int exit_code = process.Wait();
  return {exit_code, process.Out(), process.Err()};
}

TEST(KavronProgram, EveryCommandHasItsHelp) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> commands = {
      {{"--help"}, "Usage: kavron [OPTIONS] COMMAND"},
      {{"transaction", "--help"}, "Usage: kavron transaction [OPTIONS]"},
      {{"close-batch", "--help"}, "Usage: kavron close-batch [OPTIONS]"},
      {{"inspect", "--help"}, "Usage: kavron inspect [OPTIONS] COMMAND"},
      {{"inspect", "reply", "--help"}, "Usage: kavron inspect reply [OPTIONS] FILE..."},
      {{"testdata", "--help"}, "Usage: kavron testdata [OPTIONS]"},
  };
  for (const auto& [args, usage] : commands) {
    SCOPED_TRACE(args.front());
    const Finished help = RunProgram(args);
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_THAT(help.out, HasSubstr("\n" + usage + "\n"));
    EXPECT_EQ(help.err, "");
  }
  const Finished all = RunProgram({"--help-all"});
  for (const char* heading :
       {"\nkavron transaction [OPTIONS]:\n", "\nkavron close-batch [OPTIONS]:\n",
        "\nkavron inspect reply [OPTIONS] FILE...:\n", "\nkavron testdata [OPTIONS]:\n", "\nExit status:\n"}) {
    EXPECT_THAT(all.out, HasSubstr(heading));
  }
}

TEST(KavronProgram, Version) {
  const Finished version = RunProgram({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, std::string("kavron ") + build::kVersion + "\n");
}

TEST(KavronProgram, BadUsageIsExitStatus64WithTheReasonOnStandardError) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> lines = {
      {{}, "A command is required"},
      {{"refund"}, "The following argument was not expected: refund"},
      {{"inspect"}, "A command is required"},
      {{"transaction", "--amout", "1.00"}, "The following arguments were not expected: 1.00 --amout"},
      {{"transaction", "--format", "xml"}, "--format: tsv, csv, json or table"},
      {{"transaction", "--typed", "--raw"}, "--typed excludes --raw"},
      {{"transaction", "--profile", "Grocery"}, "--profile: not a business type: "},
      {{"transaction", "--connect-to", "127.0.0.1:18443"}, "--connect-to: not HOST:PORT:TO_HOST:TO_PORT"},
      {{"inspect", "reply"}, "FILE is required"},
      {{"testdata", "--delimiter", ""}, "--delimiter: comma, tab or one character (not a line end)"},
  };
  for (const auto& [line, reason] : lines) {
    SCOPED_TRACE(reason);
    const Finished run = RunProgram(line);
    EXPECT_EQ(run.exit_code, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, StartsWith(reason));
    EXPECT_THAT(run.err, HasSubstr("\nRun with --help or --help-all for more information.\n"));
  }
}

// Through a pipe the grid is TSV; the exit status tells the script how it went.
TEST(KavronProgram, ADeclinedSaleThroughAPipe) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttps);
  SandboxSettings settings(sandbox);
  const Finished run = RunProgram(
      {"transaction", "--settings", settings.File(), "--raw", "--card", "4111111111111111", "--amount", "7.51"},
      {"XDG_DATA_HOME=" + (settings.Folder() / "data").native()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_THAT(run.out, StartsWith("result\tresponsecode\tdescription\t"));
  EXPECT_THAT(run.out, HasSubstr("\nDeclined\t51\tInsufficient Funds\t100001\t"));
  EXPECT_EQ(run.err, "Accepted: 0\nDeclined/Error: 1\n");
}

// A copy of the program in a folder it may write finds kavron.INI beside itself.
TEST(KavronProgram, TheSettingsFileBesideTheProgram) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttps);
  SandboxSettings settings(sandbox);
  const std::filesystem::path copy = settings.Folder() / "kavron";
  std::filesystem::copy_file(KAVRON_PROGRAM, copy);
  const Finished run =
      RunProgram({"close-batch", "--raw"}, {"XDG_DATA_HOME=" + (settings.Folder() / "data").native()}, copy.native());
  EXPECT_EQ(run.exit_code, 2);  // the sandbox's answer: nothing to close
  EXPECT_EQ(run.err, "Transaction Error: 30 response: No Open Batch\nAccepted: 0\nDeclined/Error: 0\n");
}

}  // namespace
}  // namespace kavron::testing
