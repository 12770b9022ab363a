#pragma once

#include <QAbstractTableModel>
#include <string>

#include "grid/grid_cells.h"

namespace kavron::ui {

// The cells of a string grid (GridCells, which keeps every column's widest text), and
// the view's picture of them. The grid's row and column counts are logical; the model tells its view
// about count changes at the next Sync (queued after a change, or called at once),
// with one insert or remove per dimension, so a loop that adds rows one by one
// costs the view one update instead of one per row.
//
// Grid rows below FixedRows() are header rows: row 0 is shown as the horizontal
// header, and the model's rows are the grid rows from FixedRows() on.
class StringGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  StringGridModel(GridCells::Measure measure, GridCells::Bound bound, QObject* parent = nullptr);

  int ColCount() const { return col_count_; }
  void SetColCount(int count);
  int RowCount() const { return row_count_; }
  void SetRowCount(int count);
  int FixedRows() const { return fixed_rows_; }
  void SetFixedRows(int count);

  const std::string& Cell(int col, int row) const { return cells_.Cell(col, row); }
  void SetCell(int col, int row, std::string text);
  void ClearCells();
  int WidestText(int col) const { return cells_.WidestText(col); }
  // Measures every text again (the font changed).
  void Remeasure() { cells_.Remeasure(); }

  // Brings the view up to the logical counts.
  void Sync();
  // Whether the view is on screen. While it is not, no Sync is queued: the view hears
  // of the counts when it is shown (or at a Sync called at once) in one insert, however
  // many rows and columns came meanwhile; a header told of each batch of columns a reply
  // adds while the pump lets events run measures its sections again each time.
  void SetViewShown(bool shown);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 signals:
  // After Sync changed the view's counts (the view then refits its columns).
  void Synced();

 private:
  void ScheduleSync();

  GridCells cells_;

  int col_count_ = 1;
  int row_count_ = 2;
  int fixed_rows_ = 1;

  // What the view was last told.
  int shown_cols_ = 1;
  int shown_rows_ = 2;
  int shown_fixed_ = 1;
  bool sync_queued_ = false;  // a queued Sync is on its way
  bool view_shown_ = false;
};

}  // namespace kavron::ui
