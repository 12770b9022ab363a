/*
 * Keeps the counts and column widths in plain fields and leaves texts and their widths to cells_.
 * The row count lives in both, so a change to one must reach the other. No bound is passed to
 * cells_, so a text without a stored width is measured when counted.
 */
#include "grid/memory_grid.h"

#include <algorithm>
#include <utility>

namespace kavron {

namespace {

int CodePoints(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    // A two-byte character such as é counts once, so it is 7 pixels wide.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
  }));
}

}  // namespace

MemoryGrid::MemoryGrid() : cells_([](std::string_view text) { return CodePoints(text) * kCharWidth; }) {
  cells_.SetCountedRows(row_count_);
}

void MemoryGrid::SetRowCount(int count) {
  row_count_ = count;
  cells_.SetCountedRows(count);
}

int MemoryGrid::ColWidth(int col) const {
  if (col < 0 || static_cast<std::size_t>(col) >= col_widths_.size()) return kDefaultColWidth;
  return col_widths_[static_cast<std::size_t>(col)];
}

void MemoryGrid::SetColWidth(int col, int width) {
  if (col < 0) return;
  const auto c = static_cast<std::size_t>(col);
  // Setting column 3 first leaves columns 0 to 2 at the default width.
  if (c >= col_widths_.size()) col_widths_.resize(c + 1, kDefaultColWidth);
  col_widths_[c] = width;
}

int MemoryGrid::TextWidth(std::string_view text) const { return CodePoints(text) * kCharWidth; }

}  // namespace kavron
