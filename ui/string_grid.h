#pragma once

#include <QTableView>
#include <vector>

#include "grid/grid.h"

class QMenu;

namespace kavron::ui {

class StringGridModel;

// A string grid: cells addressed (column, row), row 0 the fixed header row drawn as
// the table's header, no fixed column, whole rows selected, lines drawn, rows and
// columns resizable by the operator. Starts with one column and two rows. Stays
// fast with 100,000 rows: cells sit in one row-major store and count changes reach
// the view once per batch (see StringGridModel).
class StringGrid : public QTableView, public Grid {
  Q_OBJECT

 public:
  explicit StringGrid(QWidget* parent = nullptr);

  int ColCount() const override;
  void SetColCount(int count) override;
  int RowCount() const override;
  void SetRowCount(int count) override;
  int FixedRows() const override;
  void SetFixedRows(int count) override;

  std::string Cell(int col, int row) const override;
  void SetCell(int col, int row, std::string text) override;
  void ClearCells() override;

  int ColWidth(int col) const override;
  void SetColWidth(int col, int width) override;
  int TextWidth(std::string_view text) const override;

  // The grid's own Visible flag (shown when its panel is), not whether it is on screen.
  bool Visible() const override;
  void SetVisible(bool visible) override;
  void SelectRow(int row) override;

  // The menu a right click opens (nullptr for none); it does not select a row.
  QMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(QMenu* menu);

  // Brings the view up to the grid's counts at once (normally queued).
  void SyncView();

 signals:
  // The operator (or SelectRow) made a cell current.
  void SelectCell(int col, int row);

 private:
  void ApplyColumnWidths();

  StringGridModel* model_;
  std::vector<int> col_widths_;
  QMenu* popup_menu_ = nullptr;
};

}  // namespace kavron::ui
