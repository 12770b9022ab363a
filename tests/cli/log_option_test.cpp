// kavron --log FILE: the log as the log window holds it with both log boxes checked,
// passwords and keys masked, written also when the exchange fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "batch/batch_file.h"
#include "services/reports_contract.h"
#include "services/transact_contract.h"
#include "tests/cli/cli_runner.h"
#include "tests/cli/sandbox_settings.h"
#include "tests/support/network/socket_peer.h"

namespace kavron::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class LogOption : public ::testing::TestWithParam<Path> {
 protected:
  // kavron command... --log FILE <path options> args...; command may name a subcommand
  // ("batch run").
  CliRun Run(const std::vector<std::string>& command, std::vector<std::string> args) {
    std::vector<std::string> line = command;
    line.insert(line.end(), {"--log", LogFile()});
    for (const std::string& option : settings_.PathOptions(GetParam(), sandbox_)) line.push_back(option);
    line.insert(line.end(), args.begin(), args.end());
    return RunCli(line);
  }
  std::string LogFile() const { return (settings_.Folder() / "kavron.log").native(); }
  std::vector<std::string> LogLines() const {
    const BatchLines lines = ReadBatchFile(LogFile());
    return {lines.begin(), lines.end()};
  }

  SandboxRunner sandbox_{SandboxRunner::Serve::kHttpAndHttps};
  SandboxSettings settings_{sandbox_};
};

INSTANTIATE_TEST_SUITE_P(Paths, LogOption, ::testing::Values(Path::kTyped, Path::kRaw), PathName);

TEST_P(LogOption, RequestsAreMaskedRepliesAreNot) {
  ASSERT_EQ(Run({"transaction"}, {"--card", "4111111111111111", "--amount", "1.00"}).exit_code, 0);
  const std::string log = ReadFileBytes(LogFile());
  EXPECT_THAT(log, HasSubstr("<password>********</password>"));
  EXPECT_THAT(log, HasSubstr("<key>********</key>"));
  EXPECT_THAT(log, Not(HasSubstr("pw&")));
  EXPECT_THAT(log, Not(HasSubstr("key-9")));
  EXPECT_THAT(log, HasSubstr("<gateid>100001</gateid>"));  // the reply, as it came

  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 6u);
  if (GetParam() == Path::kTyped) {
    EXPECT_EQ(lines[0], "Start REQUEST XML");
    EXPECT_EQ(lines[1], "PostXML");
    EXPECT_EQ(lines[5], "Start MODIFIED REQUEST XML");
    EXPECT_EQ(lines.back().rfind("<reply>", 0), 0u);  // the whole reply text last
  } else {
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Start REQUEST XML");
    EXPECT_EQ(lines[3], "End   REQUEST XML");
    EXPECT_EQ(lines[5], "Start: " + std::string(services::PostXMLAction));
    EXPECT_EQ(lines.back().rfind("<?xml", 0), 0u);
  }
  // Every line ends in CR LF, as the log window saves them.
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), std::count(log.begin(), log.end(), '\r'));
}

TEST_P(LogOption, CloseBatchMasksThePassword) {
  ASSERT_EQ(Run({"transaction"}, {"--card", "4111111111111111", "--amount", "1.00"}).exit_code, 0);
  ASSERT_EQ(Run({"close-batch"}, {}).exit_code, 0);
  const std::string log = ReadFileBytes(LogFile());
  EXPECT_THAT(log, HasSubstr("<Password>********</Password>"));
  EXPECT_THAT(log, Not(HasSubstr("pw&")));
}

// A report's request is echoed masked on both paths, its whole reply after it between
// the "Start: " and "End  : " lines of its action.
TEST_P(LogOption, AReportLogsItsRequestMaskedAndItsWholeReply) {
  ASSERT_EQ(Run({"report"}, {"open-batch"}).exit_code, 0);
  const std::string log = ReadFileBytes(LogFile());
  EXPECT_THAT(log, HasSubstr("<Password>********</Password>"));
  EXPECT_THAT(log, Not(HasSubstr("pw&")));
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Start REQUEST XML");
  EXPECT_EQ(lines[3], "End   REQUEST XML");
  EXPECT_EQ(lines[5], "Start: " + std::string(services::GetOpenBatchAction));
  EXPECT_THAT(lines[lines.size() - 2], HasSubstr("<OpenBatchReport></OpenBatchReport>"));
  EXPECT_EQ(lines.back(), "End  : " + std::string(services::GetOpenBatchAction));
}

// Every record of a batch run is logged as a transaction of the window is.
TEST_P(LogOption, ABatchRunLogsEveryRecordMasked) {
  const std::string batch = (settings_.Folder() / "batch.ccdata").native();
  WriteFileBytes(batch,
                 "Sale,,4111111111111111,,12,2099,1.00,1\r\n"
                 "Sale,,4111111111111111,,12,2099,2.00,2\r\n");
  ASSERT_EQ(Run({"batch", "run", batch}, {}).exit_code, 0);
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Start REQUEST XML"), 2);
  const std::string log = ReadFileBytes(LogFile());
  EXPECT_THAT(log, HasSubstr("<password>********</password>"));
  EXPECT_THAT(log, Not(HasSubstr("pw&")));
  EXPECT_THAT(log, Not(HasSubstr("key-9")));
  EXPECT_THAT(log, HasSubstr("<gateid>100002</gateid>"));
}

// The request's lines are kept when the post fails; no reply line follows them.
TEST_P(LogOption, WrittenWhenTheExchangeFails) {
  sandbox_.InjectFault({.drop_connection = true});
  EXPECT_EQ(Run({"transaction"}, {"--card", "4111111111111111", "--amount", "1.00"}).exit_code, 3);
  const std::vector<std::string> lines = LogLines();
  EXPECT_THAT(lines, Contains("Start REQUEST XML"));
  EXPECT_THAT(lines, Contains(HasSubstr("<password>********</password>")));
  EXPECT_THAT(lines, Not(Contains(HasSubstr("<reply>"))));
}

TEST(LogOptionFile, ALogFileThatCannotBeWrittenStopsTheCommandBeforeAnythingIsSent) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttps);
  SandboxSettings settings(sandbox);
  const std::string log = (settings.Folder() / "missing" / "kavron.log").native();
  const CliRun run = RunCli({"transaction", "--settings", settings.File(), "--raw", "--log", log, "--amount", "1.00"});
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kavron: Cannot create file \"" + log + "\". No such file or directory\n");
  EXPECT_THAT(sandbox.Received(), IsEmpty());
}

}  // namespace
}  // namespace kavron::testing
