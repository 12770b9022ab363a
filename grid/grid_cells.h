#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavron {

// The cells of a string grid, row-major in one store, each with the width of its text,
// and for every column how many texts of each width it holds in the counted rows (the
// rows below the grid's row count). A column's widest text is so known at once however
// many rows it has, and keeping it costs what changes: a text is measured when it is
// written, and a row's texts are counted again only when the row count passes it.
class GridCells {
 public:
  // The width of a text that is not empty.
  using Measure = std::function<int(std::string_view)>;

  explicit GridCells(Measure measure);

  // The text of a cell; empty for one never written.
  const std::string& Cell(int col, int row) const;
  // False when nothing changed (an empty text into an empty cell, or a negative index).
  bool SetCell(int col, int row, std::string text);
  // Empties every cell.
  void Clear();

  // Rows below count take part in the widths, the others not.
  void SetCountedRows(int count);
  // The width of the widest text of column col in the counted rows; 0 when they are
  // all empty.
  int WidestText(int col) const;
  // Measures every text again (after the measure changed, as with a new font).
  void Remeasure();

 private:
  struct Entry {
    std::string text;
    int width = 0;
  };

  // How many texts of each width a column holds, widths rising; widths of 0 are left out.
  class WidthCounts {
   public:
    void Add(int width);
    void Remove(int width);
    int Widest() const { return counts_.empty() ? 0 : counts_.back().first; }

   private:
    std::vector<std::pair<int, int>> counts_;
  };

  Entry& At(int col, int row) { return entries_[static_cast<std::size_t>(row) * stride_ + col]; }
  const Entry& At(int col, int row) const { return entries_[static_cast<std::size_t>(row) * stride_ + col]; }
  // Makes room for cell (col, row) in the store.
  void Reserve(int col, int row);
  // Adds (+1) or takes away (-1) the texts of row to or from their columns' counts.
  void CountRow(int row, int sign);

  Measure measure_;
  std::vector<Entry> entries_;  // stored_rows_ x stride_, row-major
  int stride_ = 0;
  int stored_rows_ = 0;
  std::vector<int> texts_in_row_;  // texts that are not empty, per stored row
  std::vector<WidthCounts> columns_;
  int counted_rows_ = 0;
};

}  // namespace kavron
