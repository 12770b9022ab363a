// The widest text kept per column: after any series of writes, overwrites, clears and
// row count changes it is what a full refit over the counted rows gives.
#include "grid/grid_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "grid/fit_grid_column.h"
#include "grid/memory_grid.h"

namespace kavron {
namespace {

// The widest cell text of col over rows 0 to RowCount() - 1, measured cell by cell.
int RefitWidth(const Grid& grid, int col) {
  int widest = 0;
  for (int row = 0; row < grid.RowCount(); ++row) widest = std::max(widest, grid.TextWidth(grid.Cell(col, row)));
  return widest;
}

TEST(GridCells, WidestTextIsThatOfAFullRefitAfterEveryChange) {
  std::mt19937 random(777);
  const std::string texts[] = {"", "a", "ab", "abc", "abcdef", "\xC3\xA4\xC3\xB6", "wide text here", "x"};
  for (int round = 0; round < 100; ++round) {
    MemoryGrid grid;
    for (int step = 0; step < 300; ++step) {
      const unsigned what = random() % 20;
      if (what == 0) {
        grid.SetRowCount(static_cast<int>(random() % 12));  // rows leave and enter the count
      } else if (what == 1 && random() % 4 == 0) {
        grid.ClearCells();
      } else {
        // Overwrites, clears (empty text) and cells beyond the row count.
        grid.SetCell(static_cast<int>(random() % 6), static_cast<int>(random() % 14), texts[random() % 8]);
      }
      for (int col = 0; col < 8; ++col) {
        ASSERT_EQ(grid.WidestText(col), RefitWidth(grid, col)) << "round " << round << " step " << step;
      }
    }
  }
}

TEST(GridCells, FitGridColumnIsTheWidestTextPlusFour) {
  MemoryGrid grid;
  grid.SetRowCount(3);
  grid.SetCell(0, 2, "abcde");
  grid.SetCell(0, 1, "abcdefgh");
  grid.SetCell(0, 1, "ab");  // the widest overwritten by a narrower text
  grid.SetCell(0, 3, "beyond the row count");
  FitGridColumn(grid, 0);
  EXPECT_EQ(grid.ColWidth(0), 5 * MemoryGrid::kCharWidth + 4);
  grid.SetCell(0, 2, "");
  FitGridColumn(grid, 0);
  EXPECT_EQ(grid.ColWidth(0), 2 * MemoryGrid::kCharWidth + 4);
  grid.SetRowCount(4);
  FitGridColumn(grid, 0);
  EXPECT_EQ(grid.ColWidth(0), 20 * MemoryGrid::kCharWidth + 4);
}

TEST(GridCells, MeasuresEachTextWhenWrittenAndAgainOnlyWhenAsked) {
  int measured = 0;
  int scale = 1;
  GridCells cells([&](std::string_view text) {
    ++measured;
    return static_cast<int>(text.size()) * scale;
  });
  cells.SetCountedRows(1000);
  for (int row = 0; row < 1000; ++row) cells.SetCell(0, row, std::string(static_cast<std::size_t>(row % 7), 'x'));
  EXPECT_EQ(measured, 1000 - 1000 / 7 - 1);  // empty texts are not measured
  EXPECT_EQ(cells.WidestText(0), 6);
  cells.SetCountedRows(3);  // rows leaving the count are not measured again
  EXPECT_EQ(cells.WidestText(0), 2);
  EXPECT_EQ(measured, 1000 - 1000 / 7 - 1);
  scale = 10;  // a new font
  cells.Remeasure();
  EXPECT_EQ(cells.WidestText(0), 20);
  cells.SetCountedRows(1000);
  EXPECT_EQ(cells.WidestText(0), 60);
}

// A measure that differs per character, and a bound of the largest character width
// times the length: texts that cannot beat their column's widest go unmeasured.
int Measured(std::string_view text) {
  int width = 0;
  for (const char c : text) width += c == 'w' ? 9 : c == 'i' ? 2 : 5;
  return width;
}
int Bounded(std::string_view text) { return static_cast<int>(text.size()) * 9; }

TEST(GridCells, WithABoundTheWidestIsStillThatOfAFullRefit) {
  std::mt19937 random(4242);
  const std::string texts[] = {"", "i", "w", "ii", "ww", "iiii", "wiw", "iiiiiiiii", "wwwww", "x"};
  for (int round = 0; round < 100; ++round) {
    int measured = 0;
    GridCells cells(
        [&](std::string_view text) {
          ++measured;
          return Measured(text);
        },
        Bounded);
    int counted = 0;
    int writes = 0;
    for (int step = 0; step < 300; ++step) {
      const unsigned what = random() % 20;
      if (what == 0) {
        counted = static_cast<int>(random() % 12);
        cells.SetCountedRows(counted);
      } else if (what == 1 && random() % 4 == 0) {
        cells.Clear();
      } else if (cells.SetCell(static_cast<int>(random() % 4), static_cast<int>(random() % 14), texts[random() % 10])) {
        ++writes;
      }
      for (int col = 0; col < 5; ++col) {
        int widest = 0;
        for (int row = 0; row < counted; ++row) widest = std::max(widest, Measured(cells.Cell(col, row)));
        ASSERT_EQ(cells.WidestText(col), widest) << "round " << round << " step " << step;
      }
    }
    EXPECT_LT(measured, writes) << "round " << round;
  }
}

TEST(GridCells, ATextThatCannotBeatTheWidestIsMeasuredOnlyOnceItMight) {
  std::vector<std::string> measured;
  GridCells cells(
      [&](std::string_view text) {
        measured.emplace_back(text);
        return Measured(text);
      },
      Bounded);
  cells.SetCountedRows(10);
  cells.SetCell(0, 0, "wwwwwwwwww");   // 90, bound 90
  cells.SetCell(0, 1, "iiiii");        // 10, bound 45: not measured
  cells.SetCell(0, 2, "wwwwwwwww");    // 81, bound 81: not measured
  cells.SetCell(0, 3, "wwwwwwwwwww");  // 99, bound 99: measured
  EXPECT_EQ(measured, (std::vector<std::string>{"wwwwwwwwww", "wwwwwwwwwww"}));
  EXPECT_EQ(cells.WidestText(0), 99);
  cells.SetCell(0, 3, "");
  EXPECT_EQ(cells.WidestText(0), 90);
  EXPECT_EQ(measured.size(), 2u);  // the widest left, and 90 still beats every bound
  cells.SetCell(0, 0, "i");        // now "wwwwwwwww" and "iiiii" may be the widest
  EXPECT_EQ(cells.WidestText(0), 81);
  EXPECT_EQ(measured, (std::vector<std::string>{"wwwwwwwwww", "wwwwwwwwwww", "i", "iiiii", "wwwwwwwww"}));
}

// Rows hold only the cells written in them, by column.
TEST(GridCells, ARowHoldsTheCellsWrittenInItByColumn) {
  GridCells cells(Measured);
  cells.SetCell(100000, 5, "far");
  cells.SetCell(7, 5, "near");
  cells.SetCell(300, 5, "mid");
  cells.SetCell(7, 5, "");
  std::vector<std::pair<int, std::string>> seen;
  for (const GridCells::Entry& entry : cells.RowCells(5)) seen.emplace_back(entry.col, entry.text);
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{7, ""}, {300, "mid"}, {100000, "far"}}));
  EXPECT_TRUE(cells.RowCells(4).empty());
  EXPECT_TRUE(cells.RowCells(6).empty());
  EXPECT_EQ(cells.Cell(300, 5), "mid");
  EXPECT_EQ(cells.Cell(301, 5), "");
  EXPECT_EQ(cells.RowsWritten(), 6);
}

}  // namespace
}  // namespace kavron
