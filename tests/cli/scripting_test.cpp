// kavron as a script runs it: the real program, its output through pipes into jq and
// python3, against the sandbox over loopback. What standard error says and how each
// line of it begins, the JSON rows, amounts with multi-byte characters, the fall-backs
// of the windows' options, --quiet, help and --version, and the batch messages that
// name the option to change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "build_constants.h"
#include "sandbox/soap_request.h"
#include "tests/cli/sandbox_settings.h"
#include "tests/support/child_process.h"
#include "tests/support/grid_cases.h"
#include "tests/support/network/socket_peer.h"

namespace kavron::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

struct Finished {
  int exit_code = -1;
  std::string out;
  std::string err;
};

Finished RunProgram(const std::string& program, const std::vector<std::string>& args) {
  ChildProcess process(program, args);
  const int exit_code = process.Wait();
  return {exit_code, process.Out(), process.Err()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

constexpr const char* kSeeHelp = "kavron: Run kavron --help, or kavron help COMMAND, for more information.\n";

class Scripting : public ::testing::Test {
 protected:
  // kavron args...
  static Finished Kavron(const std::vector<std::string>& args) { return RunProgram(KAVRON_PROGRAM, args); }
  // kavron command args..., on the raw path to the sandbox (the options after "batch run").
  Finished Gateway(std::vector<std::string> args) const {
    args.insert(args.begin() + (args.front() == "batch" ? 2 : 1), {"--settings", settings_.File(), "--raw"});
    return Kavron(args);
  }
  // sh -c script: $KAVRON is the program, $GATEWAY the options of the raw path to the
  // sandbox.
  Finished Shell(const std::string& script) const {
    return RunProgram("/bin/sh", {"-c", "KAVRON='" KAVRON_PROGRAM "'; GATEWAY='--settings " + settings_.File() +
                                            " --raw'; " + script});
  }
  std::string Sale(const std::string& card, const std::string& amount) const {
    const Finished sale =
        Gateway({"transaction", "--card", card, "--amount", amount, "--exp-month", "12", "--exp-year", "2099"});
    EXPECT_LE(sale.exit_code, 1) << sale.err;
    return sale.out;
  }
  std::string File(const std::string& name) const { return (settings_.Folder() / name).native(); }
  std::string Write(const std::string& name, const std::string& text) const {
    WriteFileBytes(File(name), text);
    return File(name);
  }

  SandboxRunner sandbox_{SandboxRunner::Serve::kHttps};
  SandboxSettings settings_{sandbox_};
};

// Every line on standard error is a message that begins with "kavron: " (the window's
// text after it), or a count ("Accepted: 1"); a command whose exchange failed, or was
// answered with an error, prints its message alone.
TEST_F(Scripting, MessagesOnStandardErrorBeginWithTheProgramsName) {
  const std::string closed = "https://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/x";
  const std::string batch = Write("tab.ccdata", "Sale\t\t4111111111111111\t\t12\t2099\t1.00\t1\r\n");
  const struct {
    std::vector<std::string> args;
    bool gateway;  // on the raw path to the sandbox
    int exit_code;
    std::string err;  // a regular expression
  } cases[] = {
      {{}, false, 64, std::string("kavron: A command is required\n") + kSeeHelp},
      {{"transaction", "--amout", "1"},
       false,
       64,
       std::string("kavron: The following arguments were not expected: 1 --amout\n") + kSeeHelp},
      {{"close-batch", "--settings", "/nonexistent/kavron_client.INI"},
       false,
       64,
       "kavron: Unable to read /nonexistent/kavron_client.INI: No such file or directory\n"},
      {{"testdata", "--count", "ten"}, false, 64, "kavron: 'ten' is not a valid integer value\n"},
      {{"transaction", "--card", "4111111111111112", "--amount", "1.00"},
       true,
       2,
       "kavron: Transaction Error: 12 response: Invalid Card\n"},
      {{"report", "transaction-details", "--gateway-id", "999"},
       true,
       2,
       "kavron: Transaction Error: 25 response: Transaction Not Found\n"},
      {{"report", "open-batch", "--url", closed}, true, 3, "kavron: Failed to connect to 127.0.0.1 port .*\n"},
      {{"report", "batch-history"}, true, 0, "kavron: No data found\nTransactions: 0\n"},
      {{"transaction", "--card", "5555555555554444", "--amount", "10.05"}, true, 1, "Accepted: 0\nDeclined/Error: 1\n"},
      {{"batch", "run", batch},
       true,
       64,
       "kavron: Line 1 has 1 field where a record has 8, read with --delimiter comma\\. Nothing was sent\\.\n"
       "kavron: Run it with the --delimiter the file was written with \\(with --delimiter tab the line has 8\\)\\.\n"},
  };
  const std::regex message_or_count("kavron: .*|kavron:|[A-Z][A-Za-z/ ]*: [0-9]+");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "kavron" : c.args.front() + " " + c.args.back());
    const Finished run = c.gateway ? Gateway(c.args) : Kavron(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    if (c.err.find_first_of("\\*") == std::string::npos) {
      EXPECT_EQ(run.err, c.err);
    } else {
      EXPECT_THAT(run.err, MatchesRegex(c.err));
    }
    for (const std::string& line : Lines(run.err)) EXPECT_TRUE(std::regex_match(line, message_or_count)) << line;
  }
}

// Each row an object keyed by the header, the amounts' padding off: what jq reads by
// name. Every command's JSON reads back whole with python3's json.tool.
TEST_F(Scripting, JsonRowsReadByNameThroughJq) {
  Sale("4111111111111111", "10.00");
  Sale("5555555555554444", "12.34");
  const Finished sales = Shell(
      "$KAVRON report open-batch $GATEWAY --format json | "
      "jq -r '.transactions, (.rows[] | [.gateid, .amount, .approved, .clienttransref // \"none\"] | @tsv)'");
  EXPECT_EQ(sales.exit_code, 0) << sales.err;
  EXPECT_EQ(sales.out, "2\n100001\t10.00\tY\tnone\n100002\t12.34\tY\tnone\n");

  // A name the header repeats is numbered.
  const std::string reply = Write("reply.xml",
                                  "<reply><result>Approved</result><responsecode>0</responsecode><datablock>"
                                  "<amount>1.00</amount><amount>2.00</amount></datablock></reply>");
  const Finished keys =
      Shell("$KAVRON inspect reply --format json '" + reply + "' | jq -c '.rows[0] | [keys_unsorted, .amount_2]'");
  EXPECT_EQ(keys.out, "[[\"result\",\"responsecode\",\"amount\",\"amount_2\"],\"2.00\"]\n");

  const std::string json = File("out.json");
  for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
           {"transaction", "--card", "4111111111111111", "--amount", "3.00"},
           {"transaction", "--card", "4111111111111112", "--amount", "3.00"},
           {"report", "open-batch"},
           {"report", "transaction-details", "--gateway-id", "999"},
           {"close-batch"},
       }) {
    SCOPED_TRACE(line.front() + " " + line.back());
    std::string options;
    for (std::size_t i = 1; i < line.size(); ++i) options += " '" + line[i] + "'";
    const Finished read = Shell("$KAVRON " + line.front() + " $GATEWAY --format json" + options + " > '" + json +
                                "'; /usr/bin/python3 -m json.tool '" + json + "' > /dev/null && echo parsed");
    EXPECT_EQ(read.out, "parsed\n") << read.err << ReadFileBytes(json);
  }
}

// An amount is cut and padded in characters where it is valid UTF-8 and in bytes where
// it is not: no character is split, and JSON gets valid UTF-8 either way (a stray byte
// as its Latin-1 character).
TEST_F(Scripting, AmountsWithMultiByteCharacters) {
  const std::string details = (FixturesFolder() / "reports" / "details_multibyte_raw.xml").native();
  const Finished tsv = Kavron({"inspect", "report", "transaction-details", details});
  EXPECT_EQ(tsv.exit_code, 0);
  EXPECT_EQ(tsv.out,
            "gateid\t         amount\tcurrency\n"
            "100007\t         \xe2\x82\xac"
            "12.34\tEUR\n"
            "100008\t             1.\tEUR\n");
  const Finished json = Shell("$KAVRON inspect report 4 --format json '" + details + "' | jq -r '.rows[].amount'");
  EXPECT_EQ(json.out,
            "\xe2\x82\xac"
            "12.34\n1.\n");

  const std::string latin1 = Write("latin1.xml",
                                   "<Transactions><Transaction><gateid>1</gateid><amount>12.34\xa4</amount>"
                                   "</Transaction></Transactions>");
  EXPECT_EQ(Kavron({"inspect", "report", "5", latin1}).out, "gateid\t         amount\n1\t         12.34\xa4\n");
  EXPECT_EQ(Shell("$KAVRON inspect report 5 --format json '" + latin1 + "' | jq -r '.rows[0].amount'").out,
            "12.34\xc2\xa4\n");
}

// The windows' fall-backs: the test data generator writes comma-delimited lines for an
// empty delimiter and takes the first character of a longer one; the import window
// refuses to run without one; Add Search XML adds nothing for an empty value.
TEST_F(Scripting, TheWindowsFallBacks) {
  const struct {
    std::string delimiter;
    std::string first_line;
  } generated[] = {
      {"", "Sale,,4444333322221012,,1,2031,34.95,1001\r\n"},
      {"|x", "Sale||4444333322221012||1|2031|34.95|1001\r\n"},
      {"tab", "Sale\t\t4444333322221012\t\t1\t2031\t34.95\t1001\r\n"},
  };
  for (const auto& g : generated) {
    SCOPED_TRACE("'" + g.delimiter + "'");
    const Finished run = Kavron({"testdata", "--count", "1", "--exp-year", "2031", "--delimiter", g.delimiter});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, g.first_line);
  }

  const std::string batch = Write("semicolons.ccdata", "Sale;;4111111111111111;;12;2099;1.00;1\r\n");
  const Finished empty = Gateway({"batch", "run", batch, "--delimiter", ""});
  EXPECT_EQ(empty.exit_code, 64);
  EXPECT_EQ(empty.err,
            "kavron: --delimiter: an empty value names no delimiter: give the one the file was written with (comma, "
            "tab or the character)\n" +
                std::string(kSeeHelp));
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
  EXPECT_EQ(Gateway({"batch", "run", batch, "--delimiter", ";,"}).exit_code, 0);
  ASSERT_EQ(sandbox_.Received().size(), 1u);

  const Finished search = Gateway({"report", "search-transactions", "--where", "firstname=", "--where", "city=Ottawa"});
  EXPECT_EQ(search.exit_code, 0);
  EXPECT_EQ(search.err,
            "kavron: --where firstname=: no value, so no criterion for firstname\nkavron: No data found\n"
            "Transactions: 0\n");
  EXPECT_EQ(*sandbox::ReadSoapRequest(sandbox_.LastReceived().body).Field("SearchXML"),
            "<search><city>Ottawa</city></search>");
  Gateway({"report", "search-transactions", "--where", "firstname="});
  EXPECT_EQ(*sandbox::ReadSoapRequest(sandbox_.LastReceived().body).Field("SearchXML"), "");
}

// --quiet: no progress and no counts, so that standard error carries what went wrong
// alone; JSON keeps its counts.
TEST_F(Scripting, QuietLeavesTheMessagesAlone) {
  const std::string batch = Write("two.ccdata",
                                  "Sale,,4111111111111111,,12,2099,1.00,1\r\n"
                                  "Sale,,378282246310005,,12,2099,2.00,2\r\n");
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string err;  // a regular expression
  } cases[] = {
      // The first record takes longer than the second before the first line of progress.
      {{"batch", "run", batch},
       0,
       ".*2/2 records.*\nAccepted: 2\nDeclined/Error: 0\nTrans: 2\nInvalid Charge Type: 0\n"},
      {{"batch", "run", batch, "--resend", "--allow-duplicates", "--quiet"}, 0, ""},
      {{"report", "open-batch", "-q"}, 0, ""},
      {{"transaction", "--quiet", "--card", "5555555555554444", "--amount", "10.05"}, 1, ""},
      {{"transaction", "--quiet", "--card", "4111111111111112", "--amount", "1.00"},
       2,
       "kavron: Transaction Error: 12 response: Invalid Card\n"},
      {{"report", "batch-history", "--quiet", "--format", "json"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    if (c.args.front() == "batch") sandbox_.InjectFault({.delay = std::chrono::milliseconds(1100)});
    const Finished run = Gateway(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_THAT(run.err, MatchesRegex(c.err));
    if (c.args.back() == "json") {
      EXPECT_EQ(run.out, "{\"rows\":[],\"transactions\":0,\"status\":\"No data found\",\"errors\":[]}\n");
    }
  }
}

// kavron help COMMAND prints what kavron COMMAND --help prints; --version is answered on
// every command.
TEST_F(Scripting, HelpAndVersionOnEveryCommand) {
  EXPECT_EQ(Kavron({"help"}).out, Kavron({"--help"}).out);
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"transaction"},
           {"close-batch"},
           {"report"},
           {"batch"},
           {"batch", "run"},
           {"inspect"},
           {"inspect", "reply"},
           {"inspect", "report"},
           {"testdata"},
           {"help"},
       }) {
    std::string name = "kavron";
    for (const std::string& word : command) name += " " + word;
    SCOPED_TRACE(name);
    std::vector<std::string> help = {"help"};
    help.insert(help.end(), command.begin(), command.end());
    std::vector<std::string> option = command;
    option.push_back("--help");
    const Finished asked = Kavron(help);
    EXPECT_EQ(asked.exit_code, 0);
    EXPECT_THAT(asked.out, HasSubstr("\nUsage: " + name + " [OPTIONS]"));
    EXPECT_EQ(asked.out, Kavron(option).out);
    option.back() = "--version";
    const Finished version = Kavron(option);
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, std::string("kavron ") + build::kVersion + "\n");
  }
  const Finished unknown = Kavron({"help", "batch", "rerun"});
  EXPECT_EQ(unknown.exit_code, 64);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.err, "kavron: help: \"kavron batch rerun\" is no command; those of kavron batch: run\n");
}

// A batch run's messages name the line and the option of the command line to change,
// not the import window's definitions; nothing of such a file is sent.
TEST_F(Scripting, BatchMessagesNameTheLineAndTheOptionToChange) {
  const std::string quoted = Write("quoted.ccdata",
                                   "\"Sale\",\"\",\"4111111111111111\",\"\",\"12\",\"2099\",\"1.00\",\"1\"\r\n"
                                   "\"Sale\",\"\",\"378282246310005\",\"\",\"12\",\"2099\",\"2.00\",\"2\"\r\n"
                                   "\"Sale\",\"\",\"4111111111111111\",\"\",\"12\",\"2099\",\"3.00\",\"3\"\r\n");
  const Finished unquoted = Gateway({"batch", "run", quoted, "--quiet"});
  EXPECT_EQ(unquoted.exit_code, 64);
  EXPECT_EQ(unquoted.err,
            "kavron: Not sent, for a charge type that is no credit card type: lines 1 to 3.\n"
            "kavron: The fields stand in quotation marks, which the run kept: run it again with --quoted and "
            "--resend to read them without (nothing was sent).\n"
            "kavron: Your Invalid Charge Type transactions have been saved to:\nkavron: " +
                quoted + ".Errors\n");
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
  EXPECT_EQ(Gateway({"batch", "run", quoted, "--quoted", "--resend", "--quiet"}).exit_code, 0);
  EXPECT_EQ(sandbox_.Received().size(), 3u);

  const std::string short_line = Write("short.ccdata",
                                       "Sale;;4111111111111111;;12;2099;1.00;1\r\n"
                                       "Sale;;4111111111111111;;12;2099;1.00\r\n");
  const Finished stopped = Gateway({"batch", "run", short_line, "--delimiter", ";", "--quiet"});
  EXPECT_EQ(stopped.exit_code, 64);
  EXPECT_EQ(stopped.err,
            "kavron: Line 2 has 7 fields where a record has 8, read with --delimiter ;. The run stopped before it.\n"
            "kavron: Run it with the --delimiter the file was written with.\n");
}

}  // namespace
}  // namespace kavron::testing
