// The grid's output formats, the help's wrapping and the common options' values.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/common_options.h"
#include "cli/grid_output.h"
#include "cli/help_formatter.h"
#include "cli/json_text.h"

namespace kavron::cli {
namespace {

const GridRows kAwkward = {{"name", "value", ""}, {"a\tb", "line\nbreak\\", ""}, {"x,y", "say \"hi\"", ""}};

TEST(GridOutput, TsvKeepsEveryRowOnOneLineOfAsManyCells) {
  std::ostringstream out;
  WriteTsv(out, kAwkward);
  EXPECT_EQ(out.str(), "name\tvalue\t\na\\tb\tline\\nbreak\\\\\t\nx,y\tsay \"hi\"\t\n");
}

TEST(GridOutput, CsvQuotesWhatNeedsIt) {
  std::ostringstream out;
  WriteCsv(out, kAwkward);
  EXPECT_EQ(out.str(), "name,value,\r\na\tb,\"line\nbreak\\\",\r\n\"x,y\",\"say \"\"hi\"\"\",\r\n");
}

TEST(GridOutput, TableAlignsByCharactersAndLeavesOutEmptyColumns) {
  std::ostringstream out;
  WriteTable(out, {{"name", "", "amount"}, {"Zoë", "", "   12.34"}, {"a\tb", "", ""}});
  EXPECT_EQ(out.str(),
            "name  amount\n"
            "----  --------\n"
            "Zoë      12.34\n"
            "a b\n");
}

TEST(GridOutput, JsonEscapesAndTakesStrayBytesAsLatin1) {
  EXPECT_EQ(JsonString("a\"b\\c\n\t\x01"), "\"a\\\"b\\\\c\\n\\t\\u0001\"");
  EXPECT_EQ(JsonString("Zo\xc3\xab"), "\"Zo\xc3\xab\"");                  // valid UTF-8 as it is
  EXPECT_EQ(JsonString("Zo\xeb"), "\"Zo\xc3\xab\"");                      // Latin-1 e with diaeresis
  EXPECT_EQ(JsonString("\xed\xa0\x80"), "\"\xc3\xad\xc2\xa0\xc2\x80\"");  // a surrogate is not UTF-8
  EXPECT_EQ(JsonRows({{"a"}, {"b", ""}}), "[[\"a\"],[\"b\",\"\"]]");
}

TEST(HelpText, WrapsAtBlanksAndKeepsLineBreaksAndIndents) {
  EXPECT_EQ(Wrapped("one two three four", 9), "one two\nthree\nfour");
  EXPECT_EQ(Wrapped("  0   every reply\nnext", 80), "  0   every reply\nnext");
  EXPECT_EQ(Wrapped("averyveryverylongword x", 5), "averyveryverylongword\nx");
}

TEST(CommonOptions, ProfilesByNameOrIndex) {
  EXPECT_EQ(ProfileIndex("Retail"), 0u);
  EXPECT_EQ(ProfileIndex("mail order/direct marketing"), 2u);
  EXPECT_EQ(ProfileIndex("5"), 5u);
  EXPECT_EQ(ProfileIndex("6"), std::nullopt);
  EXPECT_EQ(ProfileIndex("Mail Order"), std::nullopt);
}

TEST(CommonOptions, ConnectTo) {
  const std::optional<ConnectTo> plain = ParseConnectTo("127.0.0.1:18443:localhost:4000");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->host_port, "127.0.0.1:18443");
  EXPECT_EQ(plain->to_host_port, "localhost:4000");
  const std::optional<ConnectTo> v6 = ParseConnectTo("[::1]:443:[::1]:8443");
  ASSERT_TRUE(v6);
  EXPECT_EQ(v6->host_port, "[::1]:443");
  EXPECT_EQ(v6->to_host_port, "[::1]:8443");
  for (const char* bad : {"", "a:1", "a:1:b", "a:1:b:", "a:x:b:2", "a:1:b:2:c", "a:0:b:2", "a:1:b:65536", ":1:b:2"}) {
    EXPECT_EQ(ParseConnectTo(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace kavron::cli
