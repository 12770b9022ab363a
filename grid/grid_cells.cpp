#include "grid/grid_cells.h"

#include <algorithm>

namespace kavron {
namespace {

const std::string kEmpty;

}  // namespace

void GridCells::WidthCounts::Add(int width) {
  if (width <= 0) return;
  Count* begin = Begin();
  Count* at = std::lower_bound(begin, begin + size_, Count(width, 0));
  if (at != begin + size_ && at->first == width) {
    ++at->second;
    return;
  }
  const auto index = at - begin;
  if (!spilled_ && size_ == kInPlace) spilled_ = std::make_unique<std::vector<Count>>(in_place_, in_place_ + size_);
  if (spilled_) {
    spilled_->insert(spilled_->begin() + index, {width, 1});
  } else {
    std::move_backward(in_place_ + index, in_place_ + size_, in_place_ + size_ + 1);
    in_place_[index] = {width, 1};
  }
  ++size_;
}

void GridCells::WidthCounts::Remove(int width) {
  if (width <= 0) return;
  Count* begin = Begin();
  Count* at = std::lower_bound(begin, begin + size_, Count(width, 0));
  if (at == begin + size_ || at->first != width || --at->second > 0) return;
  if (spilled_) {
    spilled_->erase(spilled_->begin() + (at - begin));
  } else {
    std::move(at + 1, begin + size_, at);
  }
  --size_;
}

GridCells::GridCells(Measure measure) : measure_(std::move(measure)) {}

const std::string& GridCells::Cell(int col, int row) const {
  if (col < 0 || row < 0 || row >= static_cast<int>(rows_.size())) return kEmpty;
  const std::vector<Entry>& cells = rows_[static_cast<std::size_t>(row)].cells;
  return col < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(col)].text : kEmpty;
}

bool GridCells::SetCell(int col, int row, std::string text) {
  if (col < 0 || row < 0) return false;
  if (text.empty() && Cell(col, row).empty()) return false;
  const auto c = static_cast<std::size_t>(col);
  const auto r = static_cast<std::size_t>(row);
  if (r >= rows_.size()) rows_.resize(r + 1);
  if (c >= columns_.size()) columns_.resize(c + 1);
  Row& cells = rows_[r];
  if (c >= cells.cells.size()) cells.cells.resize(c + 1);
  Entry& entry = cells.cells[c];
  const int width = text.empty() ? 0 : measure_(text);
  if (row < counted_rows_) {
    columns_[c].Remove(entry.width);
    columns_[c].Add(width);
  }
  cells.texts += static_cast<int>(!text.empty()) - static_cast<int>(!entry.text.empty());
  entry.text = std::move(text);
  entry.width = width;
  return true;
}

void GridCells::Clear() {
  rows_.clear();
  columns_.clear();
}

void GridCells::SetCountedRows(int count) {
  count = std::max(count, 0);
  const int sign = count > counted_rows_ ? 1 : -1;
  const int end = std::min(std::max(count, counted_rows_), static_cast<int>(rows_.size()));
  for (int row = std::min(count, counted_rows_); row < end; ++row) CountRow(rows_[static_cast<std::size_t>(row)], sign);
  counted_rows_ = count;
}

int GridCells::WidestText(int col) const {
  if (col < 0 || col >= static_cast<int>(columns_.size())) return 0;
  return columns_[static_cast<std::size_t>(col)].Widest();
}

void GridCells::Remeasure() {
  for (WidthCounts& counts : columns_) counts = WidthCounts();
  for (Row& row : rows_) {
    for (Entry& entry : row.cells) entry.width = entry.text.empty() ? 0 : measure_(entry.text);
  }
  const int counted = std::min(counted_rows_, static_cast<int>(rows_.size()));
  for (int row = 0; row < counted; ++row) CountRow(rows_[static_cast<std::size_t>(row)], 1);
}

void GridCells::CountRow(const Row& row, int sign) {
  if (row.texts == 0) return;
  for (std::size_t col = 0; col < row.cells.size(); ++col) {
    if (sign > 0) {
      columns_[col].Add(row.cells[col].width);
    } else {
      columns_[col].Remove(row.cells[col].width);
    }
  }
}

}  // namespace kavron
