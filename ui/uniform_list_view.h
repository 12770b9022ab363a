#pragma once

#include <QAbstractItemView>
#include <QSize>

namespace kavron::ui {

// A list view whose rows are all one size (the grid size): a row's place is its number
// times the row height, so the view keeps nothing per row and lays out a model of
// millions of rows at once. The grid's width is the width the rows can be scrolled
// over (the horizontal scroll range); rows are drawn by the item delegate, only those
// in view. Rows are selected one at a time, as in a list box.
class UniformListView : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit UniformListView(QWidget* parent = nullptr);

  // The size of every row; its width is what the horizontal scroll bar ranges over.
  void setGridSize(const QSize& size);
  QSize gridSize() const { return grid_; }

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int RowCount() const;
  int RowHeight() const { return grid_.height() > 0 ? grid_.height() : 1; }
  // The rows that show wholly in the viewport (at least one).
  int RowsInView() const;

  QSize grid_{1, 16};
};

}  // namespace kavron::ui
