#pragma once

#include <string>
#include <string_view>

namespace kavron {

// The string grid as the window logic sees it: cells addressed (column, row) from 0,
// row 0 the fixed header row. Cells are kept beyond the visible columns and rows
// (a value written past the column count is stored but not shown), and the column
// and row counts only change what is shown. The main window's grids implement it;
// tests and the headless front end use MemoryGrid.
class Grid {
 public:
  virtual ~Grid() = default;

  virtual int ColCount() const = 0;
  virtual void SetColCount(int count) = 0;
  virtual int RowCount() const = 0;
  virtual void SetRowCount(int count) = 0;
  virtual int FixedRows() const = 0;
  virtual void SetFixedRows(int count) = 0;

  virtual std::string Cell(int col, int row) const = 0;
  virtual void SetCell(int col, int row, std::string text) = 0;
  // Empties every cell, stored ones beyond the counts included.
  virtual void ClearCells() = 0;

  virtual int ColWidth(int col) const = 0;
  virtual void SetColWidth(int col, int width) = 0;
  // Width in pixels of text drawn in the grid's own font.
  virtual int TextWidth(std::string_view text) const = 0;
  // TextWidth of the widest cell of column col in rows 0 to RowCount() - 1; 0 when they
  // are all empty. Kept as cells change, so asking costs nothing however many rows
  // there are.
  virtual int WidestText(int col) const = 0;

  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // Selects the whole row (and makes it current).
  virtual void SelectRow(int row) = 0;
};

}  // namespace kavron
