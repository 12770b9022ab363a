#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavron {

// The cells of a string grid, row by row, each with the width of its text, and for
// every column how many texts of each width it holds in the counted rows (the rows below
// the grid's row count). A column's widest text is so known at once however many rows
// it has, and keeping it costs what changes: a text is measured when its row is counted,
// and a row's texts are counted again only when the row count passes it.
//
// A row holds the cells written in it, by column: a grid wide in one row and empty in
// the others costs what it holds. With a bound (an upper limit of a text's width, far
// cheaper than measuring it), a text whose bound cannot beat its column's widest is
// not measured unless the texts wider than it leave the column.
class GridCells {
 public:
  // The width of a text that is not empty.
  using Measure = std::function<int(std::string_view)>;
  // At least the width Measure gives the same text.
  using Bound = std::function<int(std::string_view)>;

  // A cell written: its column and its text (empty once emptied).
  struct Entry {
    std::string text;
    int col = 0;
    int width = 0;  // kUnmeasured until measured
  };

  explicit GridCells(Measure measure, Bound bound = nullptr);

  // The text of a cell; empty for one never written.
  const std::string& Cell(int col, int row) const;
  // False when nothing changed (the text the cell holds, or a negative index).
  bool SetCell(int col, int row, std::string text);
  // Empties every cell.
  void Clear();
  // The cells written in row, by column rising; none for a row never written.
  std::span<const Entry> RowCells(int row) const;
  // One row past the last row written in.
  int RowsWritten() const { return static_cast<int>(rows_.size()); }

  // Rows below count take part in the widths, the others not.
  void SetCountedRows(int count);
  // The width of the widest text of column col in the counted rows; 0 when they are
  // all empty.
  int WidestText(int col) const;
  // Measures every text again (after the measure changed, as with a new font).
  void Remeasure();

 private:
  static constexpr int kUnmeasured = -1;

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

  // A column's measured texts in the counted rows, and those left unmeasured there
  // because their bound could not beat the widest: their count and their largest bound.
  struct Column {
    WidthCounts widths;
    int unmeasured = 0;
    int unmeasured_bound = 0;
  };

  struct Row {
    std::vector<Entry> cells;  // by column rising
    int texts = 0;             // cells whose text is not empty
  };

  // The cell of row at col; nullptr when never written.
  static Entry* Find(Row& row, int col);
  static const Entry* Find(const Row& row, int col);
  static Entry& FindOrInsert(Row& row, int col);

  // Adds an entry of a counted row to its column (measuring it, unless its bound cannot
  // beat the column's widest), or takes a text of the width given (kUnmeasured for one
  // left unmeasured) away from it.
  void Count(Entry& entry);
  void Uncount(int col, int width);
  // Measures the texts left unmeasured in column col once one of them may be its widest.
  void Resolve(int col);
  // Adds (+1) or takes away (-1) the texts of row to or from their columns' counts.
  void CountRow(Row& row, int sign);

  Measure measure_;
  Bound bound_;
  std::vector<Row> rows_;
  std::vector<Column> columns_;
  int counted_rows_ = 0;
};

}  // namespace kavron
