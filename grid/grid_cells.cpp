#include "grid/grid_cells.h"

#include <algorithm>

namespace kavron {
namespace {

const std::string kEmpty;

}  // namespace

void GridCells::WidthCounts::Add(int width) {
  if (width <= 0) return;
  const auto at = std::lower_bound(counts_.begin(), counts_.end(), std::pair(width, 0));
  if (at != counts_.end() && at->first == width) {
    ++at->second;
  } else {
    counts_.insert(at, {width, 1});
  }
}

void GridCells::WidthCounts::Remove(int width) {
  if (width <= 0) return;
  const auto at = std::lower_bound(counts_.begin(), counts_.end(), std::pair(width, 0));
  if (at == counts_.end() || at->first != width) return;
  if (--at->second == 0) counts_.erase(at);
}

GridCells::GridCells(Measure measure) : measure_(std::move(measure)) {}

const std::string& GridCells::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= stride_ || row >= stored_rows_) return kEmpty;
  return At(col, row).text;
}

bool GridCells::SetCell(int col, int row, std::string text) {
  if (col < 0 || row < 0) return false;
  if (text.empty() && Cell(col, row).empty()) return false;
  Reserve(col, row);
  Entry& entry = At(col, row);
  const int width = text.empty() ? 0 : measure_(text);
  if (row < counted_rows_) {
    columns_[static_cast<std::size_t>(col)].Remove(entry.width);
    columns_[static_cast<std::size_t>(col)].Add(width);
  }
  texts_in_row_[static_cast<std::size_t>(row)] +=
      static_cast<int>(!text.empty()) - static_cast<int>(!entry.text.empty());
  entry.text = std::move(text);
  entry.width = width;
  return true;
}

void GridCells::Clear() {
  entries_.clear();
  stride_ = 0;
  stored_rows_ = 0;
  texts_in_row_.clear();
  columns_.clear();
}

void GridCells::SetCountedRows(int count) {
  count = std::max(count, 0);
  const int sign = count > counted_rows_ ? 1 : -1;
  const int end = std::min(std::max(count, counted_rows_), stored_rows_);
  for (int row = std::min(count, counted_rows_); row < end; ++row) CountRow(row, sign);
  counted_rows_ = count;
}

int GridCells::WidestText(int col) const {
  if (col < 0 || col >= stride_) return 0;
  return columns_[static_cast<std::size_t>(col)].Widest();
}

void GridCells::Remeasure() {
  columns_.assign(columns_.size(), WidthCounts());
  for (Entry& entry : entries_) entry.width = entry.text.empty() ? 0 : measure_(entry.text);
  for (int row = 0; row < std::min(counted_rows_, stored_rows_); ++row) CountRow(row, 1);
}

void GridCells::CountRow(int row, int sign) {
  if (texts_in_row_[static_cast<std::size_t>(row)] == 0) return;
  for (int col = 0; col < stride_; ++col) {
    WidthCounts& counts = columns_[static_cast<std::size_t>(col)];
    if (sign > 0) {
      counts.Add(At(col, row).width);
    } else {
      counts.Remove(At(col, row).width);
    }
  }
}

void GridCells::Reserve(int col, int row) {
  if (col >= stride_) {
    // Widen by at least half, so records that keep adding columns cost linear time.
    const int new_stride = std::max(col + 1, stride_ + stride_ / 2);
    std::vector<Entry> wider(static_cast<std::size_t>(stored_rows_) * new_stride);
    for (int r = 0; r < stored_rows_; ++r) {
      std::move(entries_.begin() + static_cast<std::ptrdiff_t>(r) * stride_,
                entries_.begin() + static_cast<std::ptrdiff_t>(r + 1) * stride_,
                wider.begin() + static_cast<std::ptrdiff_t>(r) * new_stride);
    }
    entries_ = std::move(wider);
    stride_ = new_stride;
    columns_.resize(static_cast<std::size_t>(stride_));
  }
  if (row >= stored_rows_) {
    stored_rows_ = std::max(row + 1, stored_rows_ + stored_rows_ / 2);
    entries_.resize(static_cast<std::size_t>(stored_rows_) * stride_);
    texts_in_row_.resize(static_cast<std::size_t>(stored_rows_));
  }
}

}  // namespace kavron
