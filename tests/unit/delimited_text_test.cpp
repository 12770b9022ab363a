// A grid's rows as CSV and as tab-separated text: which fields are quoted and how,
// which rows are written.
#include "grid/delimited_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/memory_grid.h"

namespace kavron {
namespace {

// A grid of one header row and the given rows, as wide as the widest of them.
MemoryGrid GridOf(const std::vector<std::vector<std::string>>& rows) {
  MemoryGrid grid;
  std::size_t cols = 1;
  for (const auto& row : rows) cols = std::max(cols, row.size());
  grid.SetColCount(static_cast<int>(cols));
  grid.SetRowCount(static_cast<int>(rows.size()));
  grid.SetFixedRows(1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) grid.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
  }
  return grid;
}

// One field between two plain ones, written in both forms.
TEST(DelimitedText, QuotesOnlyTheFieldsThatNeedIt) {
  struct Case {
    const char* field;
    const char* csv;
    const char* tsv;
  };
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"", "", ""},
      {"          10.00", "          10.00", "          10.00"},  // an amount keeps its padding
      {"Smith, John", "\"Smith, John\"", "Smith, John"},
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\"", "\"\"\"\""},
      {"line\nbreak", "\"line\nbreak\"", "\"line\nbreak\""},
      {"carriage\rreturn", "\"carriage\rreturn\"", "\"carriage\rreturn\""},
      {"windows\r\nline", "\"windows\r\nline\"", "\"windows\r\nline\""},
      {"tab\there", "tab\there", "\"tab\there\""},
      {" spaced ", " spaced ", " spaced "},
      {"Zürich €", "Zürich €", "Zürich €"},  // UTF-8 bytes as they stand
      {"semi;colon", "semi;colon", "semi;colon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const MemoryGrid grid = GridOf({{"a", c.field, "z"}});
    const int rows[] = {0};
    EXPECT_EQ(DelimitedRows(grid, rows, kCsv), std::string("a,") + c.csv + ",z\r\n");
    EXPECT_EQ(DelimitedRows(grid, rows, kTsv), std::string("a\t") + c.tsv + "\tz\n");
  }
}

TEST(DelimitedText, AllRowsWritesTheHeaderThenEveryRowWithCrLf) {
  const MemoryGrid grid = GridOf({{"gateid", "name", "amount"},
                                  {"100001", "Smith, John", "          10.00"},
                                  {"100002", "6\" pipe", ""},
                                  {"100003", "two\nlines", "           5.00"}});
  EXPECT_EQ(AllRows(grid, kCsv),
            "gateid,name,amount\r\n"
            "100001,\"Smith, John\",          10.00\r\n"
            "100002,\"6\"\" pipe\",\r\n"
            "100003,\"two\nlines\",           5.00\r\n");
}

// Only the columns and rows inside the counts are shown, so only they are written.
TEST(DelimitedText, CellsBeyondTheCountsAreLeftOut) {
  MemoryGrid grid = GridOf({{"h1", "h2"}, {"a", "b"}});
  grid.SetCell(2, 1, "beyond the columns");
  grid.SetCell(0, 2, "beyond the rows");
  EXPECT_EQ(AllRows(grid, kCsv), "h1,h2\r\na,b\r\n");
}

// A reply's grid ends in a column without name or value: no trailing separator for it.
// An empty cell before the last written one keeps its place, and a column with a name
// is written however empty its values.
TEST(DelimitedText, TrailingColumnsEmptyInEveryRowWrittenAreLeftOut) {
  const MemoryGrid grid = GridOf({{"result", "note", "", ""}, {"Approved", "", "", ""}, {"Declined", "", "late", ""}});
  EXPECT_EQ(AllRows(grid, kCsv), "result,note,\r\nApproved,,\r\nDeclined,,late\r\n");
  const int first[] = {1};
  EXPECT_EQ(HeaderAndSelectedRows(grid, first, kTsv), "result\tnote\nApproved\t\n");
  const int both[] = {1, 2};
  EXPECT_EQ(HeaderAndSelectedRows(grid, both, kTsv), "result\tnote\t\nApproved\t\t\nDeclined\t\tlate\n");
  const MemoryGrid blank = GridOf({{"", ""}, {"", ""}});
  EXPECT_EQ(AllRows(blank, kCsv), "\r\n\r\n");
}

TEST(DelimitedText, CopyTakesTheHeaderAndTheSelectedRowsFromTheTopDown) {
  const MemoryGrid grid = GridOf({{"id", "text"}, {"1", "one"}, {"2", "two"}, {"3", "three"}, {"4", "four"}});
  struct Case {
    const char* name;
    std::vector<int> selected;
    const char* text;
  };
  const Case cases[] = {
      {"one row", {2}, "id\ttext\n2\ttwo\n"},
      {"in selection order", {4, 1}, "id\ttext\n1\tone\n4\tfour\n"},
      {"a row twice", {3, 3}, "id\ttext\n3\tthree\n"},
      {"the header and rows outside the grid left out", {0, 2, 5, -1}, "id\ttext\n2\ttwo\n"},
      {"nothing selected", {}, ""},
      {"only rows outside the grid", {0, 9}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HeaderAndSelectedRows(grid, c.selected, kTsv), c.text);
  }
}

// After an empty report the grid keeps a single row and no header row.
TEST(DelimitedText, AGridWithoutHeaderRowCopiesOnlyItsRows) {
  MemoryGrid grid = GridOf({{"x"}, {"y"}});
  grid.SetFixedRows(0);
  const int selected[] = {1};
  EXPECT_EQ(HeaderAndSelectedRows(grid, selected, kTsv), "y\n");
  EXPECT_EQ(AllRows(grid, kCsv), "x\r\ny\r\n");
}

}  // namespace
}  // namespace kavron
