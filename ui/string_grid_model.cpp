/*
 * Keeps two sets of counts: the logical ones, which the setters change at once, and the shown
 * ones, which rowCount, columnCount and the mapping of view rows to grid rows use. Sync is where
 * the shown counts take over the logical ones, between the begin and end calls that tell the view.
 * The count setters reach it through one queued call, while SetViewShown calls it directly. Cell
 * texts go straight to cells_ and are announced only for cells within the shown counts.
 */
#include "ui/string_grid_model.h"

#include <QMetaObject>
#include <algorithm>

namespace kavron::ui {

StringGridModel::StringGridModel(GridCells::Measure measure, GridCells::Bound bound, QObject* parent)
    : QAbstractTableModel(parent), cells_(std::move(measure), std::move(bound)) {
  cells_.SetCountedRows(row_count_);
}

void StringGridModel::SetColCount(int count) {
  count = std::max(count, 1);
  if (count == col_count_) return;
  col_count_ = count;
  ScheduleSync();
}

void StringGridModel::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count == row_count_) return;
  row_count_ = count;
  cells_.SetCountedRows(row_count_);
  // A grid cannot have as many fixed rows as rows: the last row stays a normal one.
  fixed_rows_ = std::min(fixed_rows_, row_count_ - 1);
  ScheduleSync();
}

void StringGridModel::SetFixedRows(int count) {
  // At least one row stays below the header rows. row_count_ is never under 1, so the upper bound
  // cannot fall below 0, as std::clamp requires.
  count = std::clamp(count, 0, row_count_ - 1);
  if (count == fixed_rows_) return;
  fixed_rows_ = count;
  ScheduleSync();
}

void StringGridModel::SetCell(int col, int row, std::string text) {
  if (!cells_.SetCell(col, row, std::move(text))) return;
  // The view has no index yet for a cell beyond the shown counts; the insert in Sync is what makes
  // such a cell known to it.
  if (col >= shown_cols_ || row >= shown_rows_) return;
  if (row < shown_fixed_) {
    if (row == 0) emit headerDataChanged(Qt::Horizontal, col, col);
    return;
  }
  // With one header row, grid row 3 is the view's row 2.
  const QModelIndex cell = index(row - shown_fixed_, col);
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void StringGridModel::ClearCells() {
  cells_.Clear();
  // One notice for the whole view; a reset would also drop the column widths.
  if (shown_fixed_ > 0) emit headerDataChanged(Qt::Horizontal, 0, shown_cols_ - 1);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, shown_cols_ - 1), {Qt::DisplayRole});
}

// One queued sync at a time, also when Sync is called at once meanwhile: a loop that
// syncs at every step (SelectRow) then posts one event per turn of the event loop, not
// one per step.
void StringGridModel::ScheduleSync() {
  if (sync_queued_ || !view_shown_) return;
  sync_queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        sync_queued_ = false;
        Sync();
      },
      Qt::QueuedConnection);
}

void StringGridModel::SetViewShown(bool shown) {
  view_shown_ = shown;
  if (shown) Sync();
}

void StringGridModel::Sync() {
  // A queued Sync that runs after a direct one usually finds the counts equal, and then emits no
  // Synced.
  if (col_count_ == shown_cols_ && row_count_ == shown_rows_ && fixed_rows_ == shown_fixed_) return;
  // Another number of header rows changes which grid row stands behind each view row. Inserting or
  // removing rows at the end cannot express that, hence the reset.
  if (fixed_rows_ != shown_fixed_) {
    beginResetModel();
    shown_cols_ = col_count_;
    shown_rows_ = row_count_;
    shown_fixed_ = fixed_rows_;
    endResetModel();
  } else {
    const int body_rows = shown_rows_ - shown_fixed_;
    const int new_body_rows = row_count_ - fixed_rows_;
    if (new_body_rows > body_rows) {
      // From 2 rows to 5 with one header row, the body grows from 1 row to 4, and the view is told
      // of new rows 1 to 3. shown_rows_ has to change between the two calls, because rowCount
      // reads it.
      beginInsertRows({}, body_rows, new_body_rows - 1);
      shown_rows_ = row_count_;
      endInsertRows();
    } else if (new_body_rows < body_rows) {
      beginRemoveRows({}, new_body_rows, body_rows - 1);
      shown_rows_ = row_count_;
      endRemoveRows();
    }
    if (col_count_ > shown_cols_) {
      beginInsertColumns({}, shown_cols_, col_count_ - 1);
      shown_cols_ = col_count_;
      endInsertColumns();
    } else if (col_count_ < shown_cols_) {
      beginRemoveColumns({}, col_count_, shown_cols_ - 1);
      shown_cols_ = col_count_;
      endRemoveColumns();
    }
  }
  emit Synced();
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_rows_ - shown_fixed_;
}

int StringGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_cols_; }

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(Cell(index.column(), index.row() + shown_fixed_));
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return QString();
  return shown_fixed_ > 0 ? QString::fromStdString(Cell(section, 0)) : QString();
}

}  // namespace kavron::ui
