// kavron inspect reply: saved replies laid out by the window's own parser, the grid
// on standard output, the counts and messages beside it, the exit status of the
// replies. The grids of the shared fixtures: inspect_shared_grids_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/cli/cli_runner.h"
#include "tests/support/grid_cases.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {
namespace {

using ::testing::HasSubstr;

std::string ReplyFile(const std::string& name) { return (FixturesFolder() / "replies" / name).native(); }

// The counts and the messages go to standard error; the exit status is the replies'.
// An error answer alone leaves nothing to count: the message stands alone.
TEST(InspectReply, CountsAndMessagesOnStandardError) {
  struct Case {
    std::vector<std::string> replies;
    int exit_code;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"sale_raw.xml"}, 0, "Accepted: 1\nDeclined/Error: 0\n"},
      {{"sale_approved_typed.xml", "sale_declined_typed.xml"}, 1, "Accepted: 1\nDeclined/Error: 1\n"},
      {{"error_invalid_card_typed.xml", "sale_declined_typed.xml"},
       2,
       "kavron: Transaction Error: 12 response: Invalid Card\nAccepted: 0\nDeclined/Error: 1\n"},
      {{"error_invalid_card_typed.xml"}, 2, "kavron: Transaction Error: 12 response: Invalid Card\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replies.front());
    std::vector<std::string> args = {"inspect", "reply"};
    for (const std::string& reply : c.replies) args.push_back(ReplyFile(reply));
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(InspectReply, AnErrorAnswerAloneShowsNoGrid) {
  const CliRun run = RunCli({"inspect", "reply", ReplyFile("error_invalid_card_typed.xml")});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
}

// The window shows an empty grid for a text that holds no reply, and no message;
// the command line says so and fails, so that a script does not take it for an approval.
TEST(InspectReply, ATextWithoutAReplyIsAFailure) {
  TempFolder folder;
  WriteFileBytes(folder / "fault.xml",
                 "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                 "<soap:Body><soap:Fault><soap:Reason><soap:Text>Gateway busy</soap:Text></soap:Reason>"
                 "</soap:Fault></soap:Body></soap:Envelope>");
  const CliRun run = RunCli({"inspect", "reply", "--format", "tsv", (folder / "fault.xml").native()});
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.out, "\n\n");  // the empty grid the window shows: two rows of one empty cell
  EXPECT_EQ(run.err, "kavron: The reply holds no answer of the gateway\n");
}

TEST(InspectReply, JsonCarriesTheGridTheCountsAndTheMessages) {
  const CliRun run = RunCli({"inspect", "reply", "--format", "json", ReplyFile("error_invalid_card_typed.xml"),
                             ReplyFile("nested_typed.xml")});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out,
            "{\"rows\":[{\"result\":\"Approved\",\"responsecode\":\"0\",\"note kind=\\\"x\\\"\":\"hi\",\"a\":\"1\","
            "\"b\":\"2\"}],\"accepted\":1,\"declined\":0,"
            "\"errors\":[\"Transaction Error: 12 response: Invalid Card\"]}\n");
  EXPECT_EQ(run.err, "");
}

TEST(InspectReply, OnATerminalTheGridIsATable) {
  const CliRun run = RunCli({"inspect", "reply", ReplyFile("close_batch_raw.xml"), "--close-batch"}, true);
  EXPECT_EQ(run.out,
            "result    responsecode  description   datablock\n"
            "--------  ------------  ------------  --------------\n"
            "Approved  0             Batch Closed  <batchnumber>1\n");
}

TEST(InspectReply, AFileThatCannotBeReadIsBadUsageAndShowsNothing) {
  const CliRun run = RunCli({"inspect", "reply", ReplyFile("sale_raw.xml"), "/nonexistent/reply.xml"});
  EXPECT_EQ(run.exit_code, 64);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kavron: Cannot open file \"/nonexistent/reply.xml\". No such file or directory\n");
}

// With --log the parser's pieces are logged, as with "Log Result XML".
TEST(InspectReply, LogHoldsTheParsersPieces) {
  TempFolder folder;
  const std::string log = (folder / "inspect.log").native();
  const CliRun run = RunCli({"inspect", "reply", "--log", log, ReplyFile("nested_typed.xml")});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(ReadFileBytes(log),
            "<reply>\r\n<result>Approved</result>\r\n<responsecode>0</responsecode>\r\n"
            "<note kind=\"x\">hi</note>\r\n<responseurl>u</responseurl>\r\n<datablock>\r\n<a>1</a>\r\n<b>2</b>\r\n"
            "</datablock>\r\n");
}

}  // namespace
}  // namespace kavron::testing
