// The widest text kept per column: after any series of writes, overwrites, clears and
// row count changes it is what a full refit over the counted rows gives.
#include "grid/grid_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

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

}  // namespace
}  // namespace kavron
