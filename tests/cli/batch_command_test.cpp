// kavron batch run against the sandbox on both paths: the records sent in file order,
// the response grid and the status bar's counts, the file's options, the runs that
// stop and what becomes of the file, the exit statuses, and the JUnit report read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "sandbox/soap_request.h"
#include "tests/cli/cli_runner.h"
#include "tests/cli/sandbox_settings.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr const char* kSaleHeader =
    "result\tresponsecode\tdescription\tgateid\tauthcode\ttranstype\tamount\tcardtype\tlast4\tclient_transref\t"
    "batchnumber\t\n";

// Records the sandbox approves, declines and answers with an error.
constexpr const char* kApproved = "Sale,,4111111111111111,123,12,2099,10.00,1001";
constexpr const char* kApproved2 = "Sale,,378282246310005,,12,2099,7.25,1002";
constexpr const char* kDeclined = "Sale,,5555555555554444,,12,2099,10.05,1003";
constexpr const char* kErrorAnswer = "Sale,,4111111111111112,,12,2099,1.00,1004";
// The rows of the first two approved records of a sandbox's day.
constexpr const char* kApprovedRow = "Approved\t0\tApproved\t100001\t907919\tSale\t10.00\tVISA\t1111\t\t1\t\n";
constexpr const char* kApproved2Row = "Approved\t0\tApproved\t100002\t915838\tSale\t7.25\tAMEX\t0005\t\t1\t\n";

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Runs of batch files on one of the two paths.
class BatchRunOn : public ::testing::Test {
 protected:
  explicit BatchRunOn(Path path) : path_(path) {}

  std::string File() const { return (settings_.Folder() / "batch.ccdata").native(); }
  void WriteBatch(const std::vector<std::string>& lines) { WriteFileBytes(File(), Lines(lines)); }
  std::string FileText() const { return ReadFileBytes(File()); }

  // kavron batch run FILE --settings ... <path options> args...
  CliRun Run(std::vector<std::string> args = {}) {
    std::vector<std::string> line = {"batch", "run", File()};
    for (const std::string& option : settings_.PathOptions(path_, sandbox_)) line.push_back(option);
    line.insert(line.end(), args.begin(), args.end());
    return RunCli(line);
  }
  // The request documents of the transactions the sandbox received, in order.
  std::vector<std::string> Documents() const {
    std::vector<std::string> documents;
    for (const sandbox::ReceivedRequest& received : sandbox_.Received()) {
      documents.push_back(*sandbox::ReadSoapRequest(received.body).Field("XMLData"));
    }
    return documents;
  }
  std::vector<std::string> Sent(const std::string& element) const {
    std::vector<std::string> values;
    for (const std::string& document : Documents()) values.push_back(ElementText(document, element));
    return values;
  }

  Path path_;
  SandboxRunner sandbox_{SandboxRunner::Serve::kHttpAndHttps};
  SandboxSettings settings_{sandbox_};
};

class BatchRun : public BatchRunOn, public ::testing::WithParamInterface<Path> {
 protected:
  BatchRun() : BatchRunOn(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Paths, BatchRun, ::testing::Values(Path::kTyped, Path::kRaw), PathName);

TEST_P(BatchRun, EveryRecordIsSentInFileOrderAndTheFileIsUnchanged) {
  WriteBatch({kApproved, kApproved2});
  const CliRun run = Run();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, std::string(kSaleHeader) + kApprovedRow + kApproved2Row);
  EXPECT_EQ(run.err, "Accepted: 2\nDeclined/Error: 0\nTrans: 2\nInvalid Charge Type: 0\n");
  EXPECT_EQ(FileText(), Lines({kApproved, kApproved2}));
  // The record's fields as the import window sends them: no CVV2, no card holder, the
  // flags off, duplicates as the option says.
  EXPECT_THAT(Documents(),
              ElementsAre("<request><transtype>Sale</transtype><amount>10.00</amount>"
                          "<cardnumber>4111111111111111</cardnumber><expmonth>12</expmonth><expyear>2099</expyear>"
                          "<cardpresent>no</cardpresent><corporatecard>no</corporatecard>"
                          "<allow_duplicates>no</allow_duplicates></request>",
                          HasSubstr("<cardnumber>378282246310005</cardnumber>")));
}

TEST_P(BatchRun, DeclinesAndErrorAnswersDoNotStopTheRun) {
  WriteBatch({kDeclined, kErrorAnswer, kApproved});
  const CliRun run = Run();
  EXPECT_EQ(run.exit_code, 2);  // the highest of the records': an error answer
  EXPECT_EQ(run.out, std::string(kSaleHeader) +
                         "Declined\t05\tDo Not Honor\t100001\t\tSale\t10.05\tMC\t4444\t\t1\t\n"
                         "Approved\t0\tApproved\t100002\t915838\tSale\t10.00\tVISA\t1111\t\t1\t\n");
  EXPECT_EQ(run.err,
            "kavron: Transaction Error: 12 response: Invalid Card\n"
            "Accepted: 1\nDeclined/Error: 1\nTrans: 3\nInvalid Charge Type: 0\n");

  WriteBatch({kApproved, kDeclined});
  EXPECT_EQ(Run({"--allow-duplicates"}).exit_code, 1);
}

TEST_P(BatchRun, TheFileIsReadWithItsDelimiterAndQuoting) {
  WriteBatch({"\"Sale\"\t\"\"\t\"4111111111111111\"\t\"\"\t\"12\"\t\"2099\"\t\"1.00\"\t\"1\""});
  EXPECT_EQ(Run({"--delimiter", "tab", "--quoted"}).exit_code, 0);
  WriteBatch({"Sale;;4111111111111111;;12;2099;2.00;2"});
  EXPECT_EQ(Run({"--delimiter", ";"}).exit_code, 0);
  EXPECT_THAT(Sent("amount"), ElementsAre("1.00", "2.00"));

  // Without quoting the marks stay in the values, as the window sends them.
  WriteBatch({"Sale,,4111111111111111,,12,2099,\"3.00\",3"});
  Run();
  EXPECT_EQ(Sent("amount").back(), "\"3.00\"");
}

TEST_P(BatchRun, DuplicatesAreLetThroughOnlyWhenAllowed) {
  WriteBatch({kApproved, kApproved});
  const CliRun strict = Run();
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_THAT(strict.out, HasSubstr("\nDeclined\t94\tDuplicate Transaction\t100002\t"));
  const CliRun allowing = Run({"--allow-duplicates", "--resend"});  // the file's second run
  EXPECT_EQ(allowing.exit_code, 0);
  EXPECT_THAT(Sent("allow_duplicates"), ElementsAre("no", "no", "yes", "yes"));
}

TEST_P(BatchRun, AnInvalidChargeTypeIsNotSentAndKeptInTheErrorsFile) {
  WriteBatch({kApproved, "Refund,,4111111111111111,,12,2099,1.00,9", kApproved2});
  const CliRun run = Run();
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_EQ(run.err,
            "kavron: Not sent, for a charge type that is no credit card type: line 2.\n"
            "kavron: Your Invalid Charge Type transactions have been saved to:\nkavron: " +
                File() + ".Errors\nAccepted: 2\nDeclined/Error: 0\nTrans: 3\nInvalid Charge Type: 1\n");
  EXPECT_EQ(sandbox_.Received().size(), 2u);
  EXPECT_EQ(ReadFileBytes(File() + ".Errors"), "Refund,,4111111111111111,,12,2099,1.00,9\r\n");
}

// A failed submission ends the run as a cancel does: the records handled before it
// leave the file, the one that failed stays.
TEST_P(BatchRun, AFailedSubmissionEndsTheRunAndTakesTheRecordsSentOutOfTheFile) {
  WriteBatch({kApproved, kApproved2, kDeclined});
  sandbox_.InjectFault({});  // the first reply as it is
  sandbox_.InjectFault({.drop_connection = true});
  const CliRun run = Run();
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_THAT(run.err,
              HasSubstr("\nkavron:\nkavron: The request had gone out when the connection failed: the gateway may have "
                        "received it. Look for it in Open Batch before you send it again.\nkavron:\nkavron: The run "
                        "stopped at line 2, which stays in the list and in the imported file.\n"
                        "kavron: The record handled before it was taken out of both, so that a re-import does not "
                        "send them again.\nAccepted: 1\nDeclined/Error: 0\nTrans: 1\n"));
  EXPECT_EQ(FileText(), Lines({kApproved2, kDeclined}));
}

TEST_P(BatchRun, TheCountsInJson) {
  WriteBatch({kDeclined, kErrorAnswer});
  const CliRun run = Run({"--format", "json"});
  EXPECT_EQ(run.out,
            "{\"rows\":[{\"result\":\"Declined\",\"responsecode\":\"05\",\"description\":\"Do Not Honor\","
            "\"gateid\":\"100001\",\"transtype\":\"Sale\",\"amount\":\"10.05\",\"cardtype\":\"MC\",\"last4\":\"4444\","
            "\"batchnumber\":\"1\"}],\"accepted\":0,\"declined\":1,\"trans\":2,\"invalid_charge_types\":0,"
            "\"errors\":[\"Transaction Error: 12 response: Invalid Card\"]}\n");
  EXPECT_EQ(run.err, "");
}

// One test case per line: accepted passes, a decline and an error answer fail, a line
// not sent is an error or skipped; CI servers read the file as JUnit XML.
TEST_P(BatchRun, TheJUnitReportHasATestCasePerRecord) {
  WriteBatch({kApproved, kDeclined, kErrorAnswer, "Refund,,4111111111111111,,12,2099,1.00,9",
              "Sale,,4111111111111111,,12,2099", kApproved2});
  const std::string junit = (settings_.Folder() / "junit.xml").native();
  ASSERT_EQ(Run({"--junit", junit}).exit_code, 64);

  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(junit.c_str())) << ReadFileBytes(junit);
  const pugi::xml_node suites = document.child("testsuites");
  EXPECT_EQ(std::string(suites.attribute("tests").value()), "6");
  EXPECT_EQ(std::string(suites.attribute("failures").value()), "2");
  EXPECT_EQ(std::string(suites.attribute("errors").value()), "2");
  EXPECT_EQ(std::string(suites.attribute("skipped").value()), "1");
  const pugi::xml_node suite = suites.child("testsuite");
  EXPECT_EQ(std::string(suite.attribute("name").value()), File());
  EXPECT_EQ(std::string(suite.attribute("tests").value()), "6");

  struct Expected {
    std::string name;
    std::string verdict;  // "" for passed
    std::string type;
    std::string message;
  };
  const std::vector<Expected> expected = {
      {"line 1: Sale 10.00, invoice 1001", "", "", ""},
      {"line 2: Sale 10.05, invoice 1003", "failure", "declined", "Declined 05 Do Not Honor"},
      {"line 3: Sale 1.00, invoice 1004", "failure", "error answer", "Transaction Error: 12 response: Invalid Card"},
      {"line 4: Refund 1.00, invoice 9", "error", "invalid charge type",
       "Invalid Charge Type \"Refund\": the record was not sent"},
      {"line 5", "error", "does not fit",
       "Line 5 has 6 fields where a record has 8, read with --delimiter comma. The run stopped before it."},
      {"line 6: Sale 7.25, invoice 1002", "skipped", "not sent", "The run ended before this record"},
  };
  std::size_t i = 0;
  for (const pugi::xml_node testcase : suite.children("testcase")) {
    ASSERT_LT(i, expected.size());
    const Expected& e = expected[i++];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(std::string(testcase.attribute("name").value()), e.name);
    EXPECT_EQ(std::string(testcase.attribute("classname").value()), File());
    EXPECT_GE(testcase.attribute("time").as_double(-1), 0.0);
    const pugi::xml_node verdict = testcase.find_child([](pugi::xml_node n) {
      return std::string(n.name()) == "failure" || std::string(n.name()) == "error" ||
             std::string(n.name()) == "skipped";
    });
    EXPECT_EQ(std::string(verdict.name()), e.verdict);
    EXPECT_EQ(std::string(verdict.attribute("type").value()), e.type);
    EXPECT_EQ(std::string(verdict.attribute("message").value()), e.message);
  }
  EXPECT_EQ(i, expected.size());
  // The whole mismatch text in the element, the reply's fields as the case's output.
  EXPECT_EQ(std::string(suite.find_child_by_attribute("testcase", "name", "line 5").child("error").text().get()),
            "Line 5 has 6 fields where a record has 8, read with --delimiter comma. The run stopped before it.\n"
            "Run it with the --delimiter the file was written with.");
  EXPECT_THAT(std::string(suite.first_child().child("system-out").text().get()),
              HasSubstr("result=Approved\nresponsecode=0\ndescription=Approved\ngateid=100001\n"));
}

TEST_P(BatchRun, AFileThatCannotBeReadOrHoldsNothing) {
  const CliRun missing = RunCli({"batch", "run", "/nonexistent/batch.ccdata", "--settings", settings_.File()});
  EXPECT_EQ(missing.exit_code, 64);
  EXPECT_EQ(missing.err, "kavron: Cannot open file \"/nonexistent/batch.ccdata\". No such file or directory\n");

  WriteBatch({});
  const CliRun empty = Run();
  EXPECT_EQ(empty.exit_code, 64);
  EXPECT_EQ(empty.err, "kavron: The imported file holds no lines: there is nothing to process.\n");
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
}

TEST_P(BatchRun, AJUnitFileThatCannotBeWrittenStopsTheRunBeforeAnythingIsSent) {
  WriteBatch({kApproved});
  const std::string junit = (settings_.Folder() / "missing" / "junit.xml").native();
  const CliRun run = Run({"--junit", junit});
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_THAT(run.err, StartsWith("kavron: Cannot create file \"" + junit + "\". No such file or directory"));
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
}

// Runs on the raw path, for what the path makes no difference to.
class BatchRunRaw : public BatchRunOn {
 protected:
  BatchRunRaw() : BatchRunOn(Path::kRaw) {}
};

// A SOAP fault is a failed submission (the run core's tests hold it on both paths): the
// run stops at the faulted record, which stays in the file with those after it, counted
// nowhere but as the JUnit report's error that names the fault.
TEST_F(BatchRunRaw, ASoapFaultStopsTheRunAtItsRecord) {
  WriteBatch({kApproved, kApproved2, kDeclined, kErrorAnswer, kApproved});
  sandbox_.InjectFault({});
  sandbox_.InjectFault({});
  sandbox_.InjectFault({.soap_fault = "Gateway busy, try later"});
  const std::string junit = (settings_.Folder() / "junit.xml").native();
  const CliRun run = Run({"--junit", junit, "--allow-duplicates"});
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_THAT(run.err, StartsWith("kavron: Gateway busy, try later\nkavron:\nkavron: The run stopped at line 3, which "
                                  "stays in the list and in the imported file.\n"));
  EXPECT_THAT(run.err, HasSubstr("\nkavron: The 2 records handled before it were taken out of both, so that a "
                                 "re-import does not send them again.\nAccepted: 2\nDeclined/Error: 0\nTrans: 2\n"));
  EXPECT_EQ(FileText(), Lines({kDeclined, kErrorAnswer, kApproved}));
  EXPECT_EQ(sandbox_.Received().size(), 3u);

  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(junit.c_str())) << ReadFileBytes(junit);
  const pugi::xml_node suite = document.child("testsuites").child("testsuite");
  EXPECT_EQ(std::string(suite.attribute("tests").value()), "5");
  EXPECT_EQ(std::string(suite.attribute("failures").value()), "0");
  EXPECT_EQ(std::string(suite.attribute("errors").value()), "1");
  EXPECT_EQ(std::string(suite.attribute("skipped").value()), "2");
  const pugi::xml_node error =
      suite.find_child_by_attribute("testcase", "name", "line 3: Sale 10.05, invoice 1003").child("error");
  EXPECT_EQ(std::string(error.attribute("type").value()), "failed");
  EXPECT_EQ(std::string(error.attribute("message").value()), "Gateway busy, try later");
}

// A line the run refuses ends it with exit status 64 and says why; the mismatch names
// the line and the option to change, with nothing sent there is nothing to count. The
// run core's tables hold these lines' rules; the path makes no difference to them.
struct RefusedLine {
  const char* name;
  std::vector<std::string> lines;
  std::string out;
  ::testing::Matcher<std::string> err;
  std::size_t sent;
};

class BatchRunRefusal : public BatchRunRaw, public ::testing::WithParamInterface<RefusedLine> {};

TEST_P(BatchRunRefusal, EndsTheRunWithStatus64AndKeepsEveryLineOfTheFile) {
  const RefusedLine& c = GetParam();
  WriteBatch(c.lines);
  const CliRun run = Run();
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_EQ(run.out, c.out);
  EXPECT_THAT(run.err, c.err);
  EXPECT_EQ(sandbox_.Received().size(), c.sent);
  EXPECT_EQ(FileText(), Lines(c.lines));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BatchRunRefusal,
    ::testing::Values(
        RefusedLine{
            "AFirstLineThatDoesNotFitSendsNothing",
            {std::string(kApproved) + ",extra", kApproved2},
            "",
            ::testing::Eq("kavron: Line 1 has 9 fields where a record has 8, read with --delimiter comma. "
                          "Nothing was sent.\nkavron: Run it with the --delimiter the file was written with.\n"),
            0},
        RefusedLine{"ALaterLineThatDoesNotFitStopsTheRunBeforeIt",
                    {kApproved, kApproved2, "Sale,,4111111111111111,,12,2099,1.00", kDeclined},
                    std::string(kSaleHeader) + kApprovedRow + kApproved2Row,
                    ::testing::Eq("kavron: Line 3 has 7 fields where a record has 8, read with --delimiter comma. The "
                                  "run stopped before it.\nkavron: Run it with the --delimiter the file was written "
                                  "with.\nAccepted: 2\nDeclined/Error: 0\nTrans: 2\nInvalid Charge Type: 0\n"),
                    2},
        RefusedLine{"ALineHoldingMarkupStopsTheRunBeforeIt",
                    {kApproved, "Sale,,4111111111111111,,12,2099,1.00<x>,9"},
                    std::string(kSaleHeader) + kApprovedRow,
                    StartsWith("kavron: Line 2 holds \"<\", \">\" or \"&\""),
                    1}),
    [](const ::testing::TestParamInfo<RefusedLine>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavron::testing
