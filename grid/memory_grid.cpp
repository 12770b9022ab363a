#include "grid/memory_grid.h"

#include <algorithm>
#include <utility>

namespace kavron {

std::string MemoryGrid::Cell(int col, int row) const {
  if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= cells_.size()) return {};
  const auto& cells = cells_[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)] : std::string();
}

void MemoryGrid::SetCell(int col, int row, std::string text) {
  if (row < 0 || col < 0) return;
  const auto r = static_cast<std::size_t>(row);
  const auto c = static_cast<std::size_t>(col);
  if (r >= cells_.size()) cells_.resize(r + 1);
  if (c >= cells_[r].size()) cells_[r].resize(c + 1);
  cells_[r][c] = std::move(text);
}

int MemoryGrid::ColWidth(int col) const {
  if (col < 0 || static_cast<std::size_t>(col) >= col_widths_.size()) return kDefaultColWidth;
  return col_widths_[static_cast<std::size_t>(col)];
}

void MemoryGrid::SetColWidth(int col, int width) {
  if (col < 0) return;
  const auto c = static_cast<std::size_t>(col);
  if (c >= col_widths_.size()) col_widths_.resize(c + 1, kDefaultColWidth);
  col_widths_[c] = width;
}

int MemoryGrid::TextWidth(std::string_view text) const {
  const auto code_points = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
  });
  return static_cast<int>(code_points) * kCharWidth;
}

}  // namespace kavron
