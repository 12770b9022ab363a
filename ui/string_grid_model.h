#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

namespace kavron::ui {

// The cells of a string grid, kept row-major in one vector, and the view's picture
// of them. The grid's row and column counts are logical; the model tells its view
// about count changes at the next Sync (queued after a change, or called at once),
// with one insert or remove per dimension, so a loop that adds rows one by one
// costs the view one update instead of one per row.
//
// Grid rows below FixedRows() are header rows: row 0 is shown as the horizontal
// header, and the model's rows are the grid rows from FixedRows() on.
class StringGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit StringGridModel(QObject* parent = nullptr);

  int ColCount() const { return col_count_; }
  void SetColCount(int count);
  int RowCount() const { return row_count_; }
  void SetRowCount(int count);
  int FixedRows() const { return fixed_rows_; }
  void SetFixedRows(int count);

  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  void ClearCells();

  // Brings the view up to the logical counts.
  void Sync();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // After Sync changed the view's counts (the view then refits its columns).
  void Synced();

 private:
  void ScheduleSync();
  // Makes room for cell (col, row) in the store.
  void Reserve(int col, int row);

  std::vector<std::string> cells_;  // stored_rows_ x stride_, row-major
  int stride_ = 0;
  int stored_rows_ = 0;

  int col_count_ = 1;
  int row_count_ = 2;
  int fixed_rows_ = 1;

  // What the view was last told.
  int shown_cols_ = 1;
  int shown_rows_ = 2;
  int shown_fixed_ = 1;
  bool sync_queued_ = false;
};

}  // namespace kavron::ui
