#pragma once

#include <QPersistentModelIndex>
#include <QTableView>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grid/grid.h"

class QMenu;

namespace kavron::ui {

class StringGridModel;
class AsciiMetrics;

// A string grid: cells addressed (column, row), row 0 the fixed header row drawn as
// the table's header, no fixed column, whole rows selected, lines drawn, rows and
// columns resizable by the operator. Starts with one column and two rows. Stays
// fast with 100,000 rows: cells sit in one row-major store and count changes reach
// the view once per batch (see StringGridModel); every column's widest text is kept
// as cells change, each distinct text measured once and only when it may be its
// column's widest, and column widths reach the header together, only those that
// changed. A row made current by SelectRow is
// scrolled into view and repainted at the next turn of the event loop, once for all the
// rows selected meanwhile; the selection and SelectCell follow at once.
//
// The view draws every column kCellPadding pixels wider than its ColWidth, so that a
// column fitted to its widest text (FitGridColumn) keeps that text clear of the cell
// lines; ColWidth stays the width set, and a column the operator drags to w pixels has
// the ColWidth w - kCellPadding.
class StringGrid : public QTableView, public Grid {
  Q_OBJECT

 public:
  static constexpr int kCellPadding = 6;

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
  int WidestText(int col) const override;

  // The grid's own Visible flag (shown when its panel is), not whether it is on screen.
  bool Visible() const override;
  void SetVisible(bool visible) override;
  void SelectRow(int row) override;

  // The menu whose items a right click offers (nullptr for none); it does not select a
  // row. The grid's own actions (QWidget::addAction) follow the menu's visible items,
  // after a separator.
  QMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(QMenu* menu);

  // The rows selected, as grid rows (the view's rows start below the header rows), from
  // the top down.
  std::vector<int> SelectedRows();

  // Brings the view up to the grid's counts and column widths at once (normally queued).
  void SyncView();

 signals:
  // The operator (or SelectRow) made a cell current.
  void SelectCell(int col, int row);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // TextWidth of a cell's text, remembered for the texts short enough to repeat: for
  // all texts of the same width key (AsciiMetrics::SameWidthKey).
  int MeasureCell(std::string_view text);
  // At least TextWidth of text, far cheaper (AsciiMetrics::Bound).
  int WidthBound(std::string_view text) const;
  // Columns whose width differs from what their header section shows.
  void MarkWidthPending(int col);
  void QueueApplyWidths();
  void ApplyPendingWidths(std::size_t most = std::numeric_limits<std::size_t>::max());
  // The view's own part of the changes SelectRow made since the last turn of the event
  // loop: the old and the new current cell and selection repainted, the new current
  // cell scrolled into view.
  void QueueShowSelection();
  void ShowSelection();
  void ShowContextMenu(const QPoint& pos);

  StringGridModel* model_;
  std::vector<int> col_widths_;
  std::vector<char> width_pending_;  // per column: listed in pending_widths_
  std::vector<int> pending_widths_;
  bool apply_queued_ = false;
  bool selecting_ = false;  // SelectRow is making a row current
  bool show_queued_ = false;
  bool current_pending_ = false;
  bool selection_pending_ = false;
  // The current cell and the selection as the view last showed them.
  QPersistentModelIndex shown_current_;
  QItemSelection shown_selection_;
  std::unordered_map<std::string, int, Hash, std::equal_to<>> measured_;
  const AsciiMetrics* ascii_metrics_ = nullptr;  // of the grid's font
  std::string width_key_;                        // kept to reuse its storage
  QMenu* popup_menu_ = nullptr;
  QMenu* context_menu_ = nullptr;  // made anew from popup_menu_ and the actions at each right click
};

}  // namespace kavron::ui
