// The program kavron as a user starts it: its help, its version, bad usage, the
// settings file beside it, a transaction's exit status and output through a pipe,
// Ctrl-C, SIGTERM and SIGHUP during a batch run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <thread>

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
      {{"report", "--help"}, "Usage: kavron report [OPTIONS] NAME"},
      {{"batch", "--help"}, "Usage: kavron batch [OPTIONS] COMMAND"},
      {{"batch", "run", "--help"}, "Usage: kavron batch run [OPTIONS] FILE"},
      {{"inspect", "--help"}, "Usage: kavron inspect [OPTIONS] COMMAND"},
      {{"inspect", "reply", "--help"}, "Usage: kavron inspect reply [OPTIONS] FILE..."},
      {{"inspect", "report", "--help"}, "Usage: kavron inspect report [OPTIONS] N FILE"},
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
       {"\nkavron transaction [OPTIONS]:\n", "\nkavron close-batch [OPTIONS]:\n", "\nkavron report [OPTIONS] NAME:\n",
        "\nkavron batch run [OPTIONS] FILE:\n", "\nkavron inspect reply [OPTIONS] FILE...:\n",
        "\nkavron inspect report [OPTIONS] N FILE:\n", "\nkavron testdata [OPTIONS]:\n", "\nExit status:\n"}) {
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
      {{"report"}, "NAME is required"},
      {{"report", "refunds"}, "NAME: not a report: open-batch (0), "},
      {{"report", "batch-history", "--start-date", "15.03.2031"}, "--start-date: a date as yyyy-mm-dd"},
      {{"report", "search-transactions", "--where", "city"}, "--where: FIELD=VALUE, the field named"},
      {{"batch"}, "A command is required"},
      {{"batch", "run"}, "FILE is required"},
      {{"inspect", "report", "0"}, "FILE is required"},
      {{"testdata", "--delimiter", "\n"}, "--delimiter: comma, tab or a character that is not a line end"},
      {{"batch", "run", "sales.ccdata", "--delimiter", ""},
       "--delimiter: an empty value names no delimiter: give the one the file was written with (comma, tab or the "
       "character)"},
  };
  for (const auto& [line, reason] : lines) {
    SCOPED_TRACE(reason);
    const Finished run = RunProgram(line);
    EXPECT_EQ(run.exit_code, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, StartsWith("kavron: " + reason));
    EXPECT_THAT(run.err, HasSubstr("\nkavron: Run kavron --help, or kavron help COMMAND, for more information.\n"));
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

// Without --settings kavron reads the client's settings file: run from a build folder,
// the one beside that folder's client (which scripts/run points at the sandbox);
// installed, the one in the user's configuration folder, never one beside itself. The
// sandbox's file is put where the copy must look, a file of a closed port everywhere
// else it might.
TEST(KavronProgram, ReadsTheClientsSettingsFileByTheClientsRule) {
  namespace fs = std::filesystem;
  const struct {
    const char* copy;
    const char* program;
    const char* settings;  // where the copy must look
    std::vector<const char*> elsewhere;
  } copies[] = {
      {"of the build folder",
       KAVRON_PROGRAM,
       "app/kavron_client.INI",
       {"config/kavron/kavron_client.INI", "cli/kavron.INI", "cli/kavron_client.INI"}},
      {"installed",
       KAVRON_INSTALLED_PROGRAM,
       "config/kavron/kavron_client.INI",
       {"app/kavron_client.INI", "cli/kavron.INI", "cli/kavron_client.INI"}},
  };
  SandboxRunner sandbox(SandboxRunner::Serve::kHttps);
  for (const auto& c : copies) {
    SCOPED_TRACE(c.copy);
    SandboxSettings settings(sandbox);
    const fs::path folder = settings.Folder().Path();
    SandboxSettings closed(sandbox, "TRANSURLSSL=https://127.0.0.1:1/wswebservices/transact.asmx\r\n");
    for (const char* made : {"cli", "app", "config/kavron"}) fs::create_directories(folder / made);
    fs::copy_file(c.program, folder / "cli" / "kavron");
    fs::copy_file(settings.File(), folder / c.settings);
    for (const char* other : c.elsewhere) fs::copy_file(closed.File(), folder / other);
    const Finished run =
        RunProgram({"close-batch", "--raw"},
                   {"XDG_DATA_HOME=" + (folder / "data").native(), "XDG_CONFIG_HOME=" + (folder / "config").native()},
                   (folder / "cli" / "kavron").native());
    EXPECT_EQ(run.exit_code, 2);  // the sandbox's answer: nothing to close
    EXPECT_EQ(run.err, "kavron: Transaction Error: 30 response: No Open Batch\n");
  }
}

// A file --settings names must be there and readable, as curl's and git's are: the
// defaults in its place would send the sale somewhere the operator did not choose.
// The generator writes as it goes: a count far beyond what the disk holds (2,000,000,000
// records, 90 GB) fails at the first block that cannot be written, with the system's
// reason, instead of filling memory first; a file it was to replace keeps its content,
// and no part of the new one is left beside it.
TEST(KavronProgram, TestDataThatCannotBeWrittenFailsWithTheWriteError) {
  TempFolder folder;
  const std::string file = (folder / "test.ccdata").native();
  WriteFileBytes(file, "old content\r\n");
  const std::vector<std::string> generate = {KAVRON_PROGRAM, "testdata", "--count", "2000000000"};
  const struct {
    const char* name;
    std::string shell;  // runs "$0" "$@"
    std::vector<std::string> more;
    std::string message;
  } cases[] = {
      {"a file larger than the process may write",
       "ulimit -f 64; trap '' XFSZ; exec \"$0\" \"$@\"",
       {"--output", file},
       "kavron: Cannot write file \"" + file + "\". File too large\n"},
      {"standard output on a full disk",
       "exec \"$0\" \"$@\" > /dev/full",
       {},
       "kavron: Cannot write to standard output. No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"-c", c.shell};
    args.insert(args.end(), generate.begin(), generate.end());
    args.insert(args.end(), c.more.begin(), c.more.end());
    const Finished run = RunProgram(args, {}, "/bin/sh");
    EXPECT_EQ(run.exit_code, 64);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(ReadFileBytes(file), "old content\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  }
}

TEST(KavronProgram, ASettingsFileThatCannotBeReadIsBadUsageNamingTheFileAndWhy) {
  TempFolder folder;
  const std::string missing = (folder / "missing.INI").native();
  const std::string in_missing_folder = (folder / "no folder" / "kavron_client.INI").native();
  const std::string a_folder = folder.Path().native();
  WriteFileBytes(folder / "sales.ccdata", "Sale,,4111111111111111,,12,2099,10.00,1\r\n");
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {missing, "kavron: Unable to read " + missing + ": No such file or directory\n"},
      {in_missing_folder, "kavron: Unable to read " + in_missing_folder + ": No such file or directory\n"},
      {a_folder, "kavron: Unable to read " + a_folder + ": It is not a regular file\n"},
  };
  for (const auto& c : cases) {
    for (const char* command : {"transaction", "close-batch", "report", "batch"}) {
      SCOPED_TRACE(c.file + " " + command);
      std::vector<std::string> line = {command, "--settings", c.file};
      if (line[0] == "report") line.push_back("open-batch");
      if (line[0] == "batch") line.insert(line.begin() + 1, {"run", (folder / "sales.ccdata").native()});
      const Finished run = RunProgram(line);
      EXPECT_EQ(run.exit_code, 64);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, c.reason);
    }
  }
}

// Ctrl-C during a batch run is the import window's confirmed Cancel, and so are SIGTERM
// (what timeout, CI runners and a shutdown send) and SIGHUP: the record under way is
// finished, the run stops before the next, and the records handled leave the file, so
// that running it again does not send them twice. The program then ends as the signal
// ends one, its output and files written.
class StopSignal : public ::testing::TestWithParam<int> {
 protected:
  StopSignal() {
    WriteFileBytes(File(), std::string(kLines));
    sandbox_.InjectFault({});                                          // the first record at once
    sandbox_.InjectFault({.delay = std::chrono::milliseconds(1500)});  // the second waits
  }

  std::string File() const { return (settings_.Folder() / "batch.ccdata").native(); }
  std::string JUnit() const { return (settings_.Folder() / "junit.xml").native(); }
  std::vector<std::string> Args() const {
    return {"batch", "run", File(), "--settings", settings_.File(), "--raw", "--junit", JUnit()};
  }
  std::unique_ptr<ChildProcess> Start() { return std::make_unique<ChildProcess>(KAVRON_PROGRAM, Args()); }
  // Until the sandbox has received the second record.
  void AwaitSecondRecord() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sandbox_.Received().size() < 2 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(sandbox_.Received().size(), 2u);
  }

  static constexpr const char* kLines =
      "Sale,,4111111111111111,,12,2099,10.00,1\r\n"
      "Sale,,378282246310005,,12,2099,7.25,2\r\n"
      "Sale,,4111111111111111,,12,2099,3.00,3\r\n"
      "Sale,,378282246310005,,12,2099,4.00,4\r\n";

  SandboxRunner sandbox_{SandboxRunner::Serve::kHttps};
  SandboxSettings settings_{sandbox_};
};

std::string SignalName(const ::testing::TestParamInfo<int>& info) { return sigabbrev_np(info.param); }

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP), SignalName);

TEST_P(StopSignal, FinishesTheRecordUnderWayAndTakesTheRecordsHandledOutOfTheFile) {
  const std::unique_ptr<ChildProcess> run = Start();
  AwaitSecondRecord();
  run->Signal(GetParam());
  EXPECT_EQ(run->Wait(), 128 + GetParam());
  EXPECT_EQ(sandbox_.Received().size(), 2u);
  EXPECT_EQ(ReadFileBytes(File()),
            "Sale,,4111111111111111,,12,2099,3.00,3\r\n"
            "Sale,,378282246310005,,12,2099,4.00,4\r\n");
  EXPECT_THAT(run->Out(), HasSubstr("\nApproved\t0\tApproved\t100001\t"));
  EXPECT_THAT(run->Out(), HasSubstr("\nApproved\t0\tApproved\t100002\t"));
  EXPECT_THAT(run->Err(),
              HasSubstr("kavron: Cancelling: the record under way is finished, then the records handled leave the "
                        "file.\n"));
  EXPECT_THAT(run->Err(),
              HasSubstr("kavron: Cancelled before line 3: the 2 records handled were taken out of " + File() +
                        ", which holds the 2 lines left.\nAccepted: 2\nDeclined/Error: 0\nTrans: 2\n"));

  // The report written at the end: the two lines sent passed, the two left were not sent.
  pugi::xml_document junit;
  ASSERT_TRUE(junit.load_file(JUnit().c_str()));
  const pugi::xml_node suite = junit.child("testsuites").child("testsuite");
  EXPECT_EQ(std::string(suite.attribute("tests").value()), "4");
  EXPECT_EQ(std::string(suite.attribute("skipped").value()), "2");
  EXPECT_EQ(std::string(suite.attribute("failures").value()), "0");
  EXPECT_EQ(std::string(suite.attribute("errors").value()), "0");
  const struct {
    const char* name;
    const char* skipped;  // the skipped element's type; "" for a case that passed
  } cases[] = {
      {"line 1: Sale 10.00, invoice 1", ""},
      {"line 2: Sale 7.25, invoice 2", ""},
      {"line 3: Sale 3.00, invoice 3", "not sent"},
      {"line 4: Sale 4.00, invoice 4", "not sent"},
  };
  pugi::xml_node testcase = suite.child("testcase");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testcase);
    EXPECT_EQ(std::string(testcase.attribute("name").value()), c.name);
    EXPECT_EQ(std::string(testcase.child("skipped").attribute("type").value()), c.skipped);
    testcase = testcase.next_sibling("testcase");
  }
}

// A second stop signal, of any kind, ends the program at once, as by default: nothing is
// taken out of the file, and the journal tells the next run what was sent.
TEST_P(StopSignal, ASecondOneEndsTheProgramAtOnce) {
  const int second = GetParam() == SIGTERM ? SIGINT : SIGTERM;
  for (const int then : {GetParam(), second}) {
    SCOPED_TRACE(sigabbrev_np(then));
    WriteFileBytes(File(), std::string(kLines));
    std::filesystem::remove_all(settings_.Folder() / "state");
    sandbox_.ClearReceived();
    if (then == second) {
      sandbox_.InjectFault({});
      sandbox_.InjectFault({.delay = std::chrono::milliseconds(1500)});
    }
    const std::unique_ptr<ChildProcess> run = Start();
    AwaitSecondRecord();
    run->Signal(GetParam());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run->Signal(then);
    EXPECT_EQ(run->Wait(), 128 + then);
    EXPECT_EQ(ReadFileBytes(File()), kLines);
    EXPECT_EQ(run->Out(), "");
    // The JUnit report written before the run says that it did not end.
    pugi::xml_document junit;
    ASSERT_TRUE(junit.load_file(JUnit().c_str()));
    const pugi::xml_node suite = junit.child("testsuites").child("testsuite");
    EXPECT_EQ(std::string(suite.attribute("skipped").value()), "4");
    EXPECT_EQ(std::string(suite.child("testcase").child("skipped").attribute("message").value()),
              "The run did not end");

    const Finished again = RunProgram(Args());
    EXPECT_EQ(again.exit_code, 64);
    EXPECT_THAT(again.err, HasSubstr("Of its 4 lines, 1 was sent, and 1 "));
  }
}

}  // namespace
}  // namespace kavron::testing
