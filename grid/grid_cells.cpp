/*
 * Stores texts in sparse rows sorted by column and keeps a tally of text widths for each column up
 * to date as cells and the counted row range change. SetCell and CountRow pass single texts to
 * Count and Uncount, which move them in and out of the tally. A text that cannot raise the widest
 * is only noted as unmeasured, and Resolve measures such texts once a removal may have made one of
 * them the widest. The width stored in an entry is what Uncount later takes away, so it must stay
 * in step with the tally.
 */
#include "grid/grid_cells.h"

#include <algorithm>

namespace kavron {
namespace {

// Cell returns a reference, so a missing cell needs an empty text that outlives the call.
const std::string kEmpty;

bool BeforeColumn(const GridCells::Entry& entry, int col) { return entry.col < col; }

}  // namespace

void GridCells::WidthCounts::Add(int width) {
  // Remove skips the same widths, so a text measured as 0 never unbalances the tally.
  if (width <= 0) return;
  Count* begin = Begin();
  // Pairs compare by width, then by count. Stored counts are at least 1, so probing with 0 lands
  // on the entry of this width if there is one, else on the place to insert it.
  Count* at = std::lower_bound(begin, begin + size_, Count(width, 0));
  if (at != begin + size_ && at->first == width) {
    ++at->second;
    return;
  }
  // Kept as an index because the move to the vector below changes where the counts live. With
  // widths 10 and 20 in place, adding 15 gives index 1, copies both over and inserts between them.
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
  // The count drops inside the condition: a width held by two texts goes to 1 and stays, and only
  // the last one falls through to be erased.
  if (at == begin + size_ || at->first != width || --at->second > 0) return;
  if (spilled_) {
    spilled_->erase(spilled_->begin() + (at - begin));
  } else {
    std::move(at + 1, begin + size_, at);
  }
  --size_;
}

GridCells::GridCells(Measure measure, Bound bound) : measure_(std::move(measure)), bound_(std::move(bound)) {}

// A row written from its first column on holds column c at index c; others are searched.
GridCells::Entry* GridCells::Find(Row& row, int col) {
  std::vector<Entry>& cells = row.cells;
  const auto c = static_cast<std::size_t>(col);
  if (c < cells.size() && cells[c].col == col) return &cells[c];
  if (cells.empty() || cells.back().col < col) return nullptr;  // past the last: a row growing
  const auto at = std::lower_bound(cells.begin(), cells.end(), col, BeforeColumn);
  return at != cells.end() && at->col == col ? &*at : nullptr;
}

const GridCells::Entry* GridCells::Find(const Row& row, int col) { return Find(const_cast<Row&>(row), col); }

GridCells::Entry& GridCells::FindOrInsert(Row& row, int col) {
  std::vector<Entry>& cells = row.cells;
  // A column past the last one is appended without a search, which keeps the row sorted and makes
  // writing from left to right cheap.
  if (cells.empty() || cells.back().col < col) return cells.emplace_back(Entry{{}, col, 0});
  if (Entry* found = Find(row, col)) return *found;
  return *cells.insert(std::lower_bound(cells.begin(), cells.end(), col, BeforeColumn), Entry{{}, col, 0});
}

const std::string& GridCells::Cell(int col, int row) const {
  if (col < 0 || row < 0 || row >= static_cast<int>(rows_.size())) return kEmpty;
  const Entry* entry = Find(rows_[static_cast<std::size_t>(row)], col);
  return entry != nullptr ? entry->text : kEmpty;
}

bool GridCells::SetCell(int col, int row, std::string text) {
  // A cell never written reads as empty, so writing an empty text to it stops here and creates no
  // row or entry.
  if (col < 0 || row < 0 || Cell(col, row) == text) return false;
  const auto r = static_cast<std::size_t>(row);
  if (r >= rows_.size()) rows_.resize(r + 1);
  if (static_cast<std::size_t>(col) >= columns_.size()) columns_.resize(static_cast<std::size_t>(col) + 1);
  Row& cells = rows_[r];
  // Rows of a grid tend to be alike: a new one gets room for as many cells as the one above.
  if (cells.cells.empty() && r > 0) cells.cells.reserve(rows_[r - 1].cells.size());
  Entry& entry = FindOrInsert(cells, col);
  const bool had_text = !entry.text.empty();
  // Read before the entry is overwritten, since Uncount needs the width under which the old text
  // was tallied, or kUnmeasured.
  const int old_width = entry.width;
  cells.texts += static_cast<int>(!text.empty()) - static_cast<int>(had_text);
  entry.text = std::move(text);
  entry.width = entry.text.empty() ? 0 : kUnmeasured;
  if (row < counted_rows_) {
    // The new text first, so that the column's widest does not drop for a moment.
    Count(entry);
    // If the only text is 70 wide and its replacement has a bound of 40, Count leaves the new one
    // unmeasured; taking 70 away then drops the widest to 0, below 40, and Resolve measures it.
    if (had_text) Uncount(col, old_width);
  }
  return true;
}

void GridCells::Clear() {
  rows_.clear();
  // The tallies go with the rows, but counted_rows_ stays, so texts written afterwards in that
  // range are counted again.
  columns_.clear();
}

std::span<const GridCells::Entry> GridCells::RowCells(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return rows_[static_cast<std::size_t>(row)].cells;
}

// One row at a time, so that a column resolved meanwhile sees exactly the rows counted.
void GridCells::SetCountedRows(int count) {
  count = std::max(count, 0);
  const int written = static_cast<int>(rows_.size());
  // Rows past the last written one hold nothing to take away, so they are skipped in one step:
  // going from 1000 to 4 with 10 rows written uncounts only rows 9 to 4.
  if (counted_rows_ > written) counted_rows_ = std::max(count, written);
  while (counted_rows_ > count) {
    --counted_rows_;
    CountRow(rows_[static_cast<std::size_t>(counted_rows_)], -1);
  }
  while (counted_rows_ < std::min(count, written)) {
    ++counted_rows_;
    CountRow(rows_[static_cast<std::size_t>(counted_rows_ - 1)], 1);
  }
  // This may lie beyond the rows written; SetCell then counts texts as they arrive in those rows.
  counted_rows_ = count;
}

int GridCells::WidestText(int col) const {
  if (col < 0 || col >= static_cast<int>(columns_.size())) return 0;
  return columns_[static_cast<std::size_t>(col)].widths.Widest();
}

void GridCells::Remeasure() {
  for (Column& column : columns_) column = Column();
  for (Row& row : rows_) {
    // Entries outside the counted rows are reset too, so that no width from the old measure is
    // tallied when their row is counted later.
    for (Entry& entry : row.cells) entry.width = entry.text.empty() ? 0 : kUnmeasured;
  }
  const int counted = std::min(counted_rows_, static_cast<int>(rows_.size()));
  for (int row = 0; row < counted; ++row) CountRow(rows_[static_cast<std::size_t>(row)], 1);
}

void GridCells::Count(Entry& entry) {
  if (entry.text.empty()) return;
  Column& column = columns_[static_cast<std::size_t>(entry.col)];
  if (entry.width == kUnmeasured) {
    if (bound_) {
      const int bound = bound_(entry.text);
      // An equal bound may wait as well, as it cannot raise the widest. The entry keeps
      // kUnmeasured, which tells Uncount to lower the unmeasured count instead of the tally.
      if (bound <= column.widths.Widest()) {
        ++column.unmeasured;
        column.unmeasured_bound = std::max(column.unmeasured_bound, bound);
        return;
      }
    }
    entry.width = measure_(entry.text);
  }
  column.widths.Add(entry.width);
}

void GridCells::Uncount(int col, int width) {
  Column& column = columns_[static_cast<std::size_t>(col)];
  if (width == kUnmeasured) {
    // The bound is not lowered while other unmeasured texts remain. It may then be too high, which
    // can only cause Resolve to run early, not too late.
    if (--column.unmeasured == 0) column.unmeasured_bound = 0;
    return;
  }
  column.widths.Remove(width);
  // With 50 as the largest bound, a widest of 50 still stands unchallenged; at 49 an unmeasured
  // text might be wider.
  if (column.unmeasured > 0 && column.widths.Widest() < column.unmeasured_bound) Resolve(col);
}

void GridCells::Resolve(int col) {
  Column& column = columns_[static_cast<std::size_t>(col)];
  const int counted = std::min(counted_rows_, static_cast<int>(rows_.size()));
  for (int row = 0; row < counted; ++row) {
    Entry* entry = Find(rows_[static_cast<std::size_t>(row)], col);
    if (entry == nullptr || entry->width != kUnmeasured) continue;
    entry->width = measure_(entry->text);
    column.widths.Add(entry->width);
  }
  column.unmeasured = 0;
  column.unmeasured_bound = 0;
}

void GridCells::CountRow(Row& row, int sign) {
  if (row.texts == 0) return;
  for (Entry& entry : row.cells) {
    if (sign > 0) {
      Count(entry);
    } else if (!entry.text.empty()) {
      // Emptied entries stay in the row but were taken out of the tally when emptied, so they are
      // passed over here.
      Uncount(entry.col, entry.width);
    }
  }
}

}  // namespace kavron
