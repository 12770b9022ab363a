#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavron {

// The cells of a string grid, row by row, each with the width of its text,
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
  // Most columns hold texts of one or two widths: those are kept in place, without a
  // block of memory of their own.
  class WidthCounts {
   public:
    void Add(int width);
    void Remove(int width);
    int Widest() const { return size_ == 0 ? 0 : Begin()[size_ - 1].first; }

   private:
    using Count = std::pair<int, int>;  // a width and how many texts have it
    static constexpr int kInPlace = 2;

    Count* Begin() { return spilled_ ? spilled_->data() : in_place_; }
    const Count* Begin() const { return spilled_ ? spilled_->data() : in_place_; }

    Count in_place_[kInPlace] = {};
    int size_ = 0;
    std::unique_ptr<std::vector<Count>> spilled_;  // all of them, once there are more than kInPlace
  };

  // A row's cells as far as one was written; each row grows on its own, so a grid that
  // is wide in one row costs nothing in the others.
  struct Row {
    std::vector<Entry> cells;
    int texts = 0;  // cells whose text is not empty
  };

  // Adds (+1) or takes away (-1) the texts of row to or from their columns' counts.
  void CountRow(const Row& row, int sign);

  Measure measure_;
  std::vector<Row> rows_;
  std::vector<WidthCounts> columns_;
  int counted_rows_ = 0;
};

}  // namespace kavron
