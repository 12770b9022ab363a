// Every option of every kavron command written the three ways a shell line writes it:
// "--opt=value" and "--opt value" alike, and "--opt=" as an empty value that never takes
// the argument after it (the parser kavron uses took that argument for the value, so
// "--reference= --type=Credit" sent a Sale whose reference was "--type=Credit"). The
// money-moving options are run on the program itself against a recording peer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "build_constants.h"
#include "sandbox/soap_request.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/child_process.h"
#include "tests/support/fixtures.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {
namespace {

using ::testing::HasSubstr;

// An option of a command: its name, and a value it takes ("" for a flag).
struct OptionCase {
  std::string name;
  std::string value;
};

// What a run left: its status and output, the requests the peers received during it, and
// the files it wrote.
struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
  std::vector<std::string> requests;
  std::map<std::string, std::string> files;

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << "exit " << o.exit_code << "\nout: " << o.out << "\nerr: " << o.err << "\n"
     << o.requests.size() << " requests, " << o.files.size() << " files";
  return os;
}

// The peers answer every transaction with an approved sale and every report with an open
// batch; the settings file sends both there on the raw path, and the typed path's
// built-in address to a closed port.
class OptionForms : public ::testing::Test {
 protected:
  OptionForms()
      : data_home_("XDG_DATA_HOME", (folder_ / "data").c_str()),
        state_home_("XDG_STATE_HOME", (folder_ / "state").c_str()) {
    WriteFileBytes(settings_, "[KAVRON_Constants]\r\nTRANSURLSSL=" + transactions_.Url("/wswebservices/transact.asmx") +
                                  "\r\nREPORTURLSSL=" + reports_.Url("/wswebservices/reports.asmx") +
                                  "\r\nREPORTURL=" + reports_.Url("/wswebservices/reports.asmx") +
                                  "\r\n[Retail]\r\nPasswordID=pw\r\nKeyID=key\r\n");
    WriteFileBytes(reply_file_, Fixture("replies/sale_raw.xml"));
    WriteFileBytes(report_file_, Fixture("reports/open_batch_raw.xml"));
    std::filesystem::create_directory(out_);
  }

 public:  // the table of options uses them
  std::string Settings() const { return settings_.native(); }
  std::string Out(const char* name) const { return (out_ / name).native(); }
  std::string ConnectToClosedPort() const {
    return std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort) +
           ":127.0.0.1:" + std::to_string(closed_port_);
  }

 protected:
  // The arguments before the option of a case, for the command the case belongs to: the
  // command, its operands, and the options it needs but the one of the case.
  std::vector<std::string> Base(const std::string& command, const std::string& option) const {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> options;
    const std::vector<std::pair<std::string, std::string>> gateway = {{"settings", Settings()},
                                                                      {"connect-to", ConnectToClosedPort()}};
    if (command == "transaction") {
      args = {"transaction"};
      options = gateway;
      options.insert(options.end(), {{"card", "4111111111111111"}, {"amount", "1.00"}});
    } else if (command == "close-batch") {
      args = {"close-batch"};
      options = gateway;
    } else if (command == "report") {
      args = {"report", ReportTaking(option)};
      options = gateway;
    } else if (command == "batch run") {
      args = {"batch", "run", batch_file_.native()};
      if (option == "resend-in-doubt" || option == "skip-in-doubt") args.push_back("--resume");  // they need it
      options = gateway;
    } else if (command == "inspect reply") {
      args = {"inspect", "reply", reply_file_.native()};
    } else if (command == "inspect report") {
      args = {"inspect", "report", "0", report_file_.native()};
    } else if (command == "testdata") {
      args = {"testdata"};
      options = {{"exp-year", "2030"}};
    }
    for (const auto& [name, value] : options) {
      if (name != option) args.insert(args.end(), {"--" + name, value});
    }
    return args;
  }

  // A report that takes the input option names, so that its value is sent.
  static std::string ReportTaking(const std::string& option) {
    if (option == "start-date" || option == "end-date") return "batch-history";
    if (option == "batch-id") return "closed-batch-transactions";
    if (option == "gateway-id") return "transaction-details";
    if (option == "max-records" || option == "record-count-only" || option == "where" || option == "type") {
      return "search-transactions";
    }
    return "open-batch";
  }

  // kavron args, from fresh files; what it left.
  Outcome Run(const std::vector<std::string>& args) {
    WriteFileBytes(batch_file_, "Sale,,4111111111111111,,12,2030,1.00,1\r\n");
    std::filesystem::remove_all(folder_ / "state");
    const std::size_t transactions_before = transactions_.Requests().size();
    const std::size_t reports_before = reports_.Requests().size();
    const CliRun run = RunCli(args);
    Outcome outcome{run.exit_code, run.out, Steady(run.err), {}, {}};
    for (const RecordingPeer* peer : {&transactions_, &reports_}) {
      const std::vector<PeerRequest> requests = peer->Requests();
      for (std::size_t i = peer == &transactions_ ? transactions_before : reports_before; i < requests.size(); ++i) {
        outcome.requests.push_back(requests[i].bytes);
      }
    }
    for (const auto& entry : std::filesystem::directory_iterator(out_)) {
      outcome.files[entry.path().filename().native()] = Steady(ReadFileBytes(entry.path()));
      std::filesystem::remove(entry.path());
    }
    return outcome;
  }

  // Text with the figures that differ from run to run (milliseconds, seconds) as "N".
  static std::string Steady(const std::string& text) {
    static const std::regex varying(R"((after )[0-9]+( ms)|(time=")[0-9.]+("))");
    return std::regex_replace(text, varying, "$1$3N$2$4");
  }

  TempFolder folder_;
  ScopedEnv data_home_;
  ScopedEnv state_home_;  // the batch runs' journals: none left from one run to the next
  RecordingPeer transactions_{CannedHttpReply(200, "OK", "text/xml; charset=utf-8", Fixture("replies/sale_raw.xml"))};
  RecordingPeer reports_{CannedHttpReply(200, "OK", "text/xml; charset=utf-8", Fixture("reports/open_batch_raw.xml"))};
  const int closed_port_ = ClosedLoopbackPort();
  const std::filesystem::path settings_ = folder_ / "kavron.INI";
  const std::filesystem::path batch_file_ = folder_ / "sales.ccdata";
  const std::filesystem::path reply_file_ = folder_ / "reply.xml";
  const std::filesystem::path report_file_ = folder_ / "report.xml";
  const std::filesystem::path out_ = folder_ / "out";
};

// The options of every command, each with a value it takes (flags with none). The table
// is held to the options each command's help lists.
std::map<std::string, std::vector<OptionCase>> EveryOption(const OptionForms& t) {
  const std::vector<OptionCase> gateway = {{"settings", t.Settings()},
                                           {"profile", "Restaurant"},
                                           {"typed", ""},
                                           {"raw", ""},
                                           {"connect-to", t.ConnectToClosedPort()}};
  const std::vector<OptionCase> output = {{"format", "json"}, {"quiet", ""},    {"log", t.Out("log.txt")},
                                          {"help", ""},       {"help-all", ""}, {"version", ""}};
  const auto joined = [](std::vector<OptionCase> a, const std::vector<OptionCase>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  return {
      {"", {{"help", ""}, {"version", ""}, {"help-all", ""}}},
      {"transaction", joined(joined(gateway, output), {{"payment-method", "Check"},
                                                       {"type", "Auth"},
                                                       {"amount", "2.50"},
                                                       {"card", "5555555555554444"},
                                                       {"cvv2", "123"},
                                                       {"exp-month", "11"},
                                                       {"exp-year", "2031"},
                                                       {"track-data", "%B4111^X^3012?"},
                                                       {"gate-id", "100001"},
                                                       {"reference", "INV-7"},
                                                       {"auth-code", "907919"},
                                                       {"first-name", "Ann"},
                                                       {"last-name", "Lee"},
                                                       {"address", "1 Main St"},
                                                       {"city", "Ottawa"},
                                                       {"state", "ON>Ontario"},
                                                       {"zip", "K1A0B1"},
                                                       {"country", "CA"},
                                                       {"phone", "555-0100"},
                                                       {"email", "ann@example.test"},
                                                       {"stay-duration", "3"},
                                                       {"card-present", ""},
                                                       {"business-card", ""},
                                                       {"allow-duplicates", ""},
                                                       {"no-allow-duplicates", ""},
                                                       {"cvv2-illegible", ""}})},
      {"close-batch", joined(gateway, output)},
      {"report", joined(joined(gateway, output), {{"non-ssl", ""},
                                                  {"url", t.Out("../")},
                                                  {"start-date", "2031-03-01"},
                                                  {"end-date", "2031-03-31"},
                                                  {"batch-id", "2"},
                                                  {"gateway-id", "100002"},
                                                  {"max-records", "5"},
                                                  {"record-count-only", ""},
                                                  {"where", "lastname=Lee"},
                                                  {"type", "SALE"}})},
      {"batch run", joined(joined(gateway, output), {{"delimiter", "comma"},
                                                     {"quoted", ""},
                                                     {"allow-duplicates", ""},
                                                     {"junit", t.Out("junit.xml")},
                                                     {"resume", ""},
                                                     {"resend", ""},
                                                     {"resend-in-doubt", ""},
                                                     {"skip-in-doubt", ""}})},
      {"inspect reply", joined(output, {{"close-batch", ""}})},
      {"inspect report", {{"format", "json"}, {"quiet", ""}, {"help", ""}, {"help-all", ""}, {"version", ""}}},
      {"testdata",
       {{"count", "2"},
        {"delimiter", "tab"},
        {"quoted", ""},
        {"cvv2", "123"},
        {"exp-year", "2031"},
        {"output", t.Out("test.ccdata")},
        {"help", ""},
        {"help-all", ""},
        {"version", ""}}},
  };
}

// The long option names a command's help lists.
std::set<std::string> HelpedOptions(const std::string& command) {
  std::vector<std::string> args;
  std::istringstream words(command);
  for (std::string word; words >> word;) args.push_back(word);
  args.push_back("--help");
  const CliRun help = RunCli(args);
  std::set<std::string> names;
  static const std::regex option(R"(^  (?:-[a-z],)?--([a-z0-9-]+))");
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, option)) names.insert(match[1]);
  }
  return names;
}

TEST_F(OptionForms, TheTableHoldsEveryOptionOfEveryCommand) {
  for (const auto& [command, cases] : EveryOption(*this)) {
    SCOPED_TRACE(command);
    std::set<std::string> tabled;
    for (const OptionCase& c : cases) tabled.insert(c.name);
    EXPECT_EQ(tabled, HelpedOptions(command));
  }
}

TEST_F(OptionForms, EveryOptionReadsItsValueAlikeInEachFormAndAnEmptyOneAsEmpty) {
  for (const auto& [command, cases] : EveryOption(*this)) {
    for (const OptionCase& c : cases) {
      SCOPED_TRACE(command + " --" + c.name);
      const std::vector<std::string> base = Base(command, c.name);
      const auto with = [&base](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return args;
      };
      const std::string option = "--" + c.name;
      if (c.value.empty()) {  // a flag
        const Outcome given = Run(with({option}));
        const Outcome empty = Run(with({option + "="}));
        EXPECT_EQ(empty.exit_code, 64);
        EXPECT_EQ(empty.err, "kavron: " + option + "= gives an empty value to a flag, which takes none: write " +
                                 option +
                                 " alone, or leave it out\nkavron: Run kavron --help, or kavron help COMMAND, for "
                                 "more information.\n");
        EXPECT_TRUE(empty.requests.empty() && empty.files.empty() && empty.out.empty());
        EXPECT_NE(given.exit_code, 64) << given;
        continue;
      }
      const Outcome joined = Run(with({option + "=" + c.value}));
      const Outcome apart = Run(with({option, c.value}));
      EXPECT_EQ(joined, apart);
      EXPECT_NE(joined.exit_code, 64) << joined;
      // The value after "--opt=" stays an argument of its own, as after "--opt ''".
      const Outcome empty = Run(with({option + "=", c.value}));
      const Outcome empty_apart = Run(with({option, "", c.value}));
      EXPECT_EQ(empty, empty_apart);
      EXPECT_NE(empty, joined);
    }
  }
}

// kavron transaction on the program itself: the document an empty value sends, and the
// option after it taking effect.
TEST_F(OptionForms, AnEmptyMoneyMovingValueIsSentEmptyAndTheNextOptionCounts) {
  const std::string card =
      "<cardnumber>4111111111111111</cardnumber><expmonth>12</expmonth><expyear>2030</expyear>"
      "<cardpresent>no</cardpresent><corporatecard>no</corporatecard>";
  const struct {
    std::vector<std::string> options;
    std::string document;
  } cases[] = {
      // As it was found: a Sale went out with the reference "--type=Credit".
      {{"--amount=10.00", "--reference=", "--type=Credit", "--gate-id=123"},
       "<request><transtype>Credit</transtype><amount>10.00</amount>" + card +
           "<gateid>123</gateid><allow_duplicates>no</allow_duplicates><country>US</country></request>"},
      {{"--type=", "--amount=5.00"},
       "<request><transtype></transtype><amount>5.00</amount>" + card +
           "<allow_duplicates>no</allow_duplicates><country>US</country></request>"},
      {{"--amount=", "--type=Void", "--gate-id=100001"},
       "<request><transtype>Void</transtype><amount></amount>" + card +
           "<gateid>100001</gateid><allow_duplicates>no</allow_duplicates><country>US</country></request>"},
      {{"--type=Void", "--gate-id=", "--amount=3.00"},
       "<request><transtype>Void</transtype><amount>3.00</amount>" + card +
           "<gateid></gateid><allow_duplicates>no</allow_duplicates><country>US</country></request>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.front() + " " + c.options.at(1));
    std::vector<std::string> args = {
        "transaction",    "--raw",          "--settings", Settings(), "--card=4111111111111111",
        "--exp-month=12", "--exp-year=2030"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const std::size_t before = transactions_.Requests().size();
    ChildProcess program(KAVRON_PROGRAM, args);
    EXPECT_EQ(program.Wait(), 0) << program.Err();
    const std::vector<PeerRequest> requests = transactions_.Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(*sandbox::ReadSoapRequest(requests.back().parsed.body).Field("XMLData"), c.document);
  }
}

// As it was found: testdata wrote unquoted lines whose CVV2 was "--quoted".
TEST_F(OptionForms, AnEmptyCvv2LeavesTheNextFlagAFlag) {
  ChildProcess program(KAVRON_PROGRAM, {"testdata", "--count=1", "--exp-year=2030", "--cvv2=", "--quoted"});
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(program.Out(), "\"Sale\",\"\",\"4444333322221012\",\"\",\"1\",\"2030\",\"34.95\",\"1001\"\r\n");
}

}  // namespace
}  // namespace kavron::testing
