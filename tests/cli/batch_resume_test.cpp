// kavron batch run over a file that a run journal shows run before: the refusal without
// --resume or --resend, what each of them sends, a journal that cannot be trusted, and a
// line in doubt that the reports service cannot settle (--resend-in-doubt,
// --skip-in-doubt).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sandbox/soap_request.h"
#include "tests/cli/cli_runner.h"
#include "tests/cli/sandbox_settings.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// The three amounts differ, so the list that Sent() returns tells which lines went out and in what
// order. A line added to a test needs an amount of its own.
constexpr const char* kFirst = "Sale,,4111111111111111,123,12,2099,10.00,1001";
constexpr const char* kSecond = "Sale,,378282246310005,,12,2099,7.25,1002";
constexpr const char* kThird = "Sale,,5555555555554444,,12,2099,3.00,1003";

// Each test has its own sandbox and settings folder, while the runs inside one test share them.
// What a run leaves in the folder's "state" is what the next Run() finds, so the order of the runs
// is part of each test.
class BatchResume : public ::testing::Test {
 protected:
  // One fixed path, so a file written anew between runs still counts as the file run before.
  std::string File() const { return (settings_.Folder() / "batch.ccdata").native(); }
  void WriteBatch(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteFileBytes(File(), text);
  }
  CliRun Run(std::vector<std::string> args = {}) {
    std::vector<std::string> line = {"batch", "run", File()};
    for (const std::string& option : settings_.PathOptions(Path::kRaw, sandbox_)) line.push_back(option);
    line.insert(line.end(), args.begin(), args.end());
    return RunCli(line);
  }
  // The amounts of the transactions the sandbox received, in order.
  std::vector<std::string> Sent() const {
    std::vector<std::string> amounts;
    for (const sandbox::ReceivedRequest& received : sandbox_.Received()) {
      // A request without an XMLData field adds no amount. An empty Sent() therefore says that no
      // transaction arrived, which is less than an empty Received().
      const sandbox::SoapRequest request = sandbox::ReadSoapRequest(received.body);
      if (const std::string* document = request.Field("XMLData")) amounts.push_back(ElementText(*document, "amount"));
    }
    return amounts;
  }
  // The settings file with the reports URL pointing at a port nobody listens on.
  void ReportsServiceDown() {
    std::string text = ReadFileBytes(settings_.File());
    // The settings file must hold this key: without it the position is npos and replace() throws
    // std::out_of_range. The replacement stops before the line break, so the settings after it
    // stay as they are, and transactions still reach the sandbox.
    const std::size_t at = text.find("REPORTURLSSL=");
    text.replace(at, text.find("\r\n", at) - at, "REPORTURLSSL=https://127.0.0.1:1/wswebservices/reports.asmx");
    WriteFileBytes(settings_.File(), text);
  }

  SandboxRunner sandbox_{SandboxRunner::Serve::kHttpAndHttps};
  // Built from sandbox_, so it must stay declared after it: members are initialized in the order
  // of their declaration.
  SandboxSettings settings_{sandbox_};
};

TEST_F(BatchResume, AFileRunBeforeIsRefusedUntilResumeOrResendSaysWhatToDo) {
  // The third line has six fields where the others have eight. The run sends 10.00 and 7.25 before
  // it stops there.
  WriteBatch({kFirst, kSecond, "Sale,,4111111111111111,,12,2099", kThird});
  ASSERT_EQ(Run().exit_code, 64);  // stopped at line 3, which does not fit
  // The lines already sent stay unchanged and in place; the third is completed with the amount
  // 1.00. That gives the 4 lines and 2 sent of the message below, and leaves 1.00 and 3.00 for
  // --resume.
  WriteBatch({kFirst, kSecond, "Sale,,4111111111111111,,12,2099,1.00,1", kThird});
  sandbox_.ClearReceived();

  const CliRun refused = Run();
  EXPECT_EQ(refused.exit_code, 64);
  EXPECT_THAT(refused.err,
              MatchesRegex("kavron: This file was run before: its latest run began on [0-9-]+ at [0-9:]+ and stopped "
                           "at line 3, which does not fit or holds markup.\nkavron: Of its 4 lines, 2 were sent.\n"
                           "kavron: Nothing was sent. Run the command again with --resume to skip the lines already "
                           "sent, or with --resend to send every line again.\n"));
  EXPECT_EQ(refused.out, "");
  EXPECT_THAT(sandbox_.Received(), IsEmpty());

  const CliRun resumed = Run({"--resume", "--format", "json"});
  EXPECT_EQ(resumed.exit_code, 0) << resumed.err;
  EXPECT_THAT(Sent(), ElementsAre("1.00", "3.00"));
  EXPECT_THAT(resumed.out, HasSubstr("\"accepted\":2,"));

  sandbox_.ClearReceived();
  EXPECT_EQ(Run({"--resume"}).exit_code, 0);  // every line sent: nothing to send
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_EQ(Run({"--resend", "--allow-duplicates"}).exit_code, 0);
  EXPECT_THAT(Sent(), ElementsAre("10.00", "7.25", "1.00", "3.00"));
}

TEST_F(BatchResume, TheDecisionsAreOptionsThatGoTogetherOnly) {
  WriteBatch({kFirst});
  // The first list spells out its type because the loop deduces the element type from it; the bare
  // braces after it cannot supply one. The cases are both main decisions at once, either in-doubt
  // option without --resume, and both in-doubt options together.
  for (const std::vector<std::string>& options : {std::vector<std::string>{"--resume", "--resend"},
                                                  {"--skip-in-doubt"},
                                                  {"--resend-in-doubt"},
                                                  {"--resume", "--skip-in-doubt", "--resend-in-doubt"}}) {
    SCOPED_TRACE(options.back());
    const CliRun run = Run(options);
    EXPECT_EQ(run.exit_code, 64);
    EXPECT_THAT(run.err, HasSubstr("--"));
  }
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
}

TEST_F(BatchResume, TheJUnitReportSkipsTheLinesSentBefore) {
  const std::string junit = (settings_.Folder() / "junit.xml").native();
  WriteBatch({kFirst, "Sale,,1", kSecond});
  ASSERT_EQ(Run().exit_code, 64);  // stopped at line 2
  WriteBatch({kFirst, kThird, kSecond});
  // The fault meets kThird, as kFirst is skipped as sent before and makes no request. The run ends
  // with status 3 before kSecond is sent.
  sandbox_.InjectFault({.drop_connection = true});  // line 2 fails, then leads the file, in doubt
  ASSERT_EQ(Run({"--resume", "--junit", junit}).exit_code, 3);
  EXPECT_THAT(ReadFileBytes(junit), HasSubstr("<skipped type=\"sent before\" message=\"Sent in an earlier run "
                                              "(approved, gate id 100001)\""));

  ASSERT_EQ(Run({"--resume", "--junit", junit}).exit_code, 0);  // found by the search
  // The sandbox recorded the sale although its answer was lost: kFirst has gate id 100001, kThird
  // 100002. The search finds that id, so the line is reported as skipped and is not sent again.
  EXPECT_THAT(ReadFileBytes(junit), HasSubstr("<skipped type=\"sent before\" message=\"Sent in an earlier run "
                                              "(found, gate id 100002)\""));
}

TEST_F(BatchResume, ALineInDoubtThatTheReportsServiceCannotSettleIsNamedUntilAnOptionDecides) {
  WriteBatch({kFirst, kSecond, kThird});
  sandbox_.InjectFault({});
  sandbox_.InjectFault({.drop_connection = true});
  ASSERT_EQ(Run().exit_code, 3);  // line 2 failed; the file holds lines 2 and 3 now
  // This comes after the failed run, so that the lookup made by --resume is what fails. It stays
  // in force to the end of the test, so the second pass has a line in doubt that cannot be settled
  // either.
  ReportsServiceDown();
  sandbox_.ClearReceived();

  const CliRun refused = Run({"--resume"});
  EXPECT_EQ(refused.exit_code, 64);
  EXPECT_THAT(refused.err, StartsWith("kavron: Line 1 may have been sent on "));
  // The text between this opening parenthesis and the ending checked below is the connection
  // error, which the test leaves open.
  EXPECT_THAT(refused.err, HasSubstr(" by a run that ended before the answer came, and whether the gateway received "
                                     "it cannot be told: the reports service could not be asked ("));
  EXPECT_THAT(refused.err, EndsWith(".\nkavron: Look for it in the open batch.\nkavron: Nothing was sent. Run the "
                                    "command again with --resume and --skip-in-doubt if the gateway received it, or "
                                    "--resend-in-doubt if it did not.\n"));
  EXPECT_THAT(Sent(), IsEmpty());

  // Skipping takes 7.25 as received, so 3.00 is all that is left to send.
  EXPECT_EQ(Run({"--resume", "--skip-in-doubt"}).exit_code, 0);
  EXPECT_THAT(Sent(), ElementsAre("3.00"));

  // Once more from the failed run, sending it again this time.
  WriteBatch({kFirst, kSecond, kThird});
  // Without its state the batch counts as never run; otherwise the journal would still show these
  // lines as dealt with. The file is written again too, since the failed run had cut it down to
  // the lines left.
  std::filesystem::remove_all(settings_.Folder() / "state");
  sandbox_.InjectFault({});
  sandbox_.InjectFault({.drop_connection = true});
  ASSERT_EQ(Run({"--allow-duplicates"}).exit_code, 3);
  sandbox_.ClearReceived();
  EXPECT_EQ(Run({"--resume", "--resend-in-doubt", "--allow-duplicates"}).exit_code, 0);
  EXPECT_THAT(Sent(), ElementsAre("7.25", "3.00"));
}

TEST_F(BatchResume, AJournalThatCannotBeTrustedNeedsResend) {
  WriteBatch({kFirst});
  ASSERT_EQ(Run().exit_code, 0);
  // The search goes through the whole state folder by extension, so the test does not depend on
  // where the journal lies or what it is called.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(settings_.Folder() / "state")) {
    if (entry.path().extension() == ".journal") WriteFileBytes(entry.path(), "not a journal\n");
  }
  sandbox_.ClearReceived();

  // The first round gives no option at all. Both must be refused alike: with an unreadable
  // journal, --resume cannot tell which lines to skip.
  for (const char* option : {"", "--resume"}) {
    SCOPED_TRACE(option);
    const CliRun refused = *option == '\0' ? Run() : Run({option});
    EXPECT_EQ(refused.exit_code, 64);
    EXPECT_THAT(refused.err, MatchesRegex("kavron: The run journal .*\\.journal is damaged \\(line 1: not the start "
                                          "of a run journal\\)\\.\nkavron: What earlier runs of this file sent cannot "
                                          "be told from it\\.\nkavron: Nothing was sent\\. Run the command again with "
                                          "--resend to send every line \\(the journal is kept aside under another "
                                          "name\\)\\.\n"));
  }
  EXPECT_THAT(Sent(), IsEmpty());
  // Resending needs nothing from the damaged journal, so the line goes out although it was
  // approved before.
  EXPECT_EQ(Run({"--resend", "--allow-duplicates"}).exit_code, 0);
  EXPECT_THAT(Sent(), ElementsAre("10.00"));
}

}  // namespace
}  // namespace kavron::testing
