#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grid/grid.h"
#include "grid/grid_cells.h"

namespace kavron {

// A Grid held in memory, for tests and the headless front end. Text widths are a fixed
// kCharWidth pixels per character (UTF-8 code point); there is no font.
class MemoryGrid : public Grid {
 public:
  MemoryGrid();

  static constexpr int kCharWidth = 7;
  static constexpr int kDefaultColWidth = 64;

  int ColCount() const override { return col_count_; }
  void SetColCount(int count) override { col_count_ = count; }
  int RowCount() const override { return row_count_; }
  void SetRowCount(int count) override;
  int FixedRows() const override { return fixed_rows_; }
  void SetFixedRows(int count) override { fixed_rows_ = count; }

  std::string Cell(int col, int row) const override { return cells_.Cell(col, row); }
  void SetCell(int col, int row, std::string text) override { cells_.SetCell(col, row, std::move(text)); }
  void ClearCells() override { cells_.Clear(); }

  int ColWidth(int col) const override;
  void SetColWidth(int col, int width) override;
  int TextWidth(std::string_view text) const override;
  int WidestText(int col) const override { return cells_.WidestText(col); }
  // The cells as stored, row by row, for a walk over those written.
  const GridCells& Cells() const { return cells_; }

  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  void SelectRow(int row) override { selected_row_ = row; }
  // The row last selected; -1 before any selection.
  int SelectedRow() const { return selected_row_; }

 private:
  int col_count_ = 1;
  int row_count_ = 2;
  int fixed_rows_ = 1;
  bool visible_ = false;
  int selected_row_ = -1;
  GridCells cells_;
  std::vector<int> col_widths_;
};

}  // namespace kavron
