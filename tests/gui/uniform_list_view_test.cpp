// The list view of uniform rows: a model of millions of rows shown at once, its rows
// placed by number, the keys and a click moving the current row as in a list box.
#include "ui/uniform_list_view.h"

#include <gtest/gtest.h>
#include <QAbstractListModel>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace kavron::ui {
namespace {

// Rows "row N", made when asked: nothing is kept per row.
class CountedRows final : public QAbstractListModel {
 public:
  explicit CountedRows(int rows) : rows_(rows) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? QVariant(QStringLiteral("row %1").arg(index.row())) : QVariant();
  }

 private:
  int rows_;
};

constexpr int kRowHeight = 16;

TEST(UniformListView, ShowsAModelOfMillionsOfRowsPlacedByTheirNumbers) {
  constexpr int kRows = 20'000'000;
  CountedRows model(kRows);
  UniformListView view;
  view.setModel(&model);
  view.setGridSize(QSize(900, kRowHeight));
  view.resize(300, 10 * kRowHeight + 2 * view.frameWidth());
  view.show();
  QApplication::processEvents();

  const int shown = view.viewport()->height();
  EXPECT_EQ(view.verticalScrollBar()->maximum(), kRows * kRowHeight - shown);
  EXPECT_EQ(view.horizontalScrollBar()->maximum(), 900 - view.viewport()->width());

  view.setFocus();
  QTest::keyClick(&view, Qt::Key_End);
  EXPECT_EQ(view.currentIndex().row(), kRows - 1);
  EXPECT_EQ(view.indexAt(QPoint(5, shown - 1)).row(), kRows - 1) << "the last row shows at the bottom";
  QTest::keyClick(&view, Qt::Key_Up);
  QTest::keyClick(&view, Qt::Key_PageUp);
  EXPECT_EQ(view.currentIndex().row(), kRows - 2 - shown / kRowHeight);
  QTest::keyClick(&view, Qt::Key_Home);
  EXPECT_EQ(view.currentIndex().row(), 0);
  EXPECT_EQ(view.verticalScrollBar()->value(), 0);

  const QRect third = view.visualRect(model.index(2, 0));
  EXPECT_EQ(third, QRect(0, 2 * kRowHeight, 900, kRowHeight));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(view.currentIndex().row(), 2);
  EXPECT_TRUE(view.selectionModel()->isRowSelected(2, {}));
  EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
}

}  // namespace
}  // namespace kavron::ui
