// The grid's output formats, the help's wrapping and the common options' values.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "cli/common_options.h"
#include "cli/grid_output.h"
#include "cli/help_formatter.h"
#include "cli/json_text.h"

namespace kavron::cli {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A grid of these rows, as many columns as the longest has.
MemoryGrid GridOf(const Rows& rows) {
  MemoryGrid grid;
  std::size_t cols = 0;
  for (const auto& row : rows) cols = std::max(cols, row.size());
  grid.SetRowCount(static_cast<int>(rows.size()));
  grid.SetColCount(static_cast<int>(cols));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) grid.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
  }
  return grid;
}

std::string Written(void (*write)(std::ostream&, const MemoryGrid&), const MemoryGrid& grid) {
  std::ostringstream out;
  write(out, grid);
  return out.str();
}

std::string Written(void (*write)(std::ostream&, const MemoryGrid&, std::span<const int>), const MemoryGrid& grid,
                    std::vector<int> padded_columns = {}) {
  std::ostringstream out;
  write(out, grid, padded_columns);
  return out.str();
}

const Rows kAwkward = {{"name", "value", ""}, {"a\tb", "line\nbreak\\", ""}, {"x,y", "say \"hi\"", ""}};

TEST(GridOutput, TsvKeepsEveryRowOnOneLineOfAsManyCells) {
  EXPECT_EQ(Written(WriteTsv, GridOf(kAwkward)), "name\tvalue\t\na\\tb\tline\\nbreak\\\\\t\nx,y\tsay \"hi\"\t\n");
}

// CSV leaves out the last column, empty in every row (TSV above keeps it: the grid
// exactly); an empty column before a text stays.
TEST(GridOutput, CsvQuotesWhatNeedsItAndEndsAtTheLastColumnWithAText) {
  EXPECT_EQ(Written(WriteCsv, GridOf(kAwkward)),
            "name,value\r\na\tb,\"line\nbreak\\\"\r\n\"x,y\",\"say \"\"hi\"\"\"\r\n");
  EXPECT_EQ(Written(WriteCsv, GridOf({{"a", "", "c", ""}, {"", "", "", ""}})), "a,,c\r\n,,\r\n");
}

// A report's amount column is padded on the left to 15 characters to align it: CSV
// leaves that out, of the header too; the blanks of other cells stay.
TEST(GridOutput, CsvLeavesOutThePaddingOfPaddedColumns) {
  const MemoryGrid grid = GridOf({{"gate id", "         amount", "note"}, {" 7", "          12.34", "  x "}, {"8"}});
  EXPECT_EQ(Written(WriteCsv, grid, {1}), "gate id,amount,note\r\n 7,12.34,  x \r\n8,,\r\n");
  EXPECT_EQ(Written(WriteTsv, grid), "gate id\t         amount\tnote\n 7\t          12.34\t  x \n8\t\t\n");
}

TEST(GridOutput, TableAlignsByCharactersAndLeavesOutEmptyColumns) {
  EXPECT_EQ(Written(WriteTable, GridOf({{"name", "", "amount"}, {"Zoë", "", "   12.34"}, {"a\tb", "", ""}})),
            "name  amount\n"
            "----  --------\n"
            "Zoë      12.34\n"
            "a b\n");
}

// Blanks at a line's end are left out, those of the cells' own texts too; blanks
// inside a line stay.
TEST(GridOutput, TableLinesEndAtTheirLastCharacterThatIsNoBlank) {
  EXPECT_EQ(Written(WriteTable, GridOf({{"a", "b", "c"}, {"x  ", " ", ""}, {"  ", "", "z\n"}, {"", " y\t", ""}})),
            "a    b    c\n"
            "---  ---  --\n"
            "x\n"
            "          z\n"
            "      y\n");
}

TEST(GridOutput, JsonEscapesAndTakesStrayBytesAsLatin1) {
  EXPECT_EQ(JsonString("a\"b\\c\n\t\x01"), "\"a\\\"b\\\\c\\n\\t\\u0001\"");
  EXPECT_EQ(JsonString("Zo\xc3\xab"), "\"Zo\xc3\xab\"");                  // valid UTF-8 as it is
  EXPECT_EQ(JsonString("Zo\xeb"), "\"Zo\xc3\xab\"");                      // Latin-1 e with diaeresis
  EXPECT_EQ(JsonString("\xed\xa0\x80"), "\"\xc3\xad\xc2\xa0\xc2\x80\"");  // a surrogate is not UTF-8
}

// The rows below the header as objects keyed by the header: the padded column without
// its padding, of its name too; a name that repeats numbered, past the names the header
// holds itself; an empty cell no member; the header alone no object.
TEST(GridOutput, JsonRowsAreObjectsKeyedByTheHeader) {
  struct Case {
    const char* what;
    Rows rows;
    std::vector<int> padded;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"padding off",
       {{"gateid", "         amount"}, {"7", "          12.34"}, {"8", "               "}},
       {1},
       R"([{"gateid":"7","amount":"12.34"},{"gateid":"8"}])"},
      {"repeated names",
       {{"id", "id", "id_2", "id", ""}, {"a", "b", "c", "d", "e"}},
       {},
       R"([{"id":"a","id_3":"b","id_2":"c","id_4":"d","":"e"}])"},
      {"escapes", {{"say \"hi\""}, {"line\nbreak"}}, {}, R"([{"say \"hi\"":"line\nbreak"}])"},
      {"empty cells", {{"a", "b"}, {"", ""}, {"", "x"}}, {}, R"([{},{"b":"x"}])"},
      {"the header alone", {{"a", "b"}}, {}, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Written(WriteJsonObjects, GridOf(c.rows), c.padded), c.json);
  }
}

// A grid of 100,000 columns with a text in three cells, one of them beyond the column
// count and one beyond the row count: each format writes every shown cell, the empty
// ones in runs.
TEST(GridOutput, AWideGridThatHoldsLittleIsWrittenWhole) {
  constexpr int kCols = 100'000;
  MemoryGrid grid;
  grid.SetColCount(kCols);
  grid.SetRowCount(3);
  grid.SetCell(0, 0, "first");
  grid.SetCell(kCols - 1, 1, "last");
  grid.SetCell(kCols, 1, "beyond the columns");
  grid.SetCell(5, 3, "beyond the rows");
  const std::string row_of_tabs(kCols - 1, '\t');
  EXPECT_EQ(Written(WriteTsv, grid), "first" + row_of_tabs + "\n" + row_of_tabs + "last\n" + row_of_tabs + "\n");
  const std::string row_of_commas(kCols - 1, ',');
  EXPECT_EQ(Written(WriteCsv, grid),
            "first" + row_of_commas + "\r\n" + row_of_commas + "last\r\n" + row_of_commas + "\r\n");
  // The header's empty name repeats in every column but the first: the last one's is
  // numbered 99,999.
  EXPECT_EQ(Written(WriteJsonObjects, grid), "[{\"_99999\":\"last\"},{}]");
  EXPECT_EQ(Written(WriteTable, grid), "first\n-----  ----\n       last\n\n");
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
