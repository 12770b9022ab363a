// The string grid stand-in: counts, cells kept beyond them, the header row, widths,
// selection, and how sparingly it tells its view of count changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "grid/fit_grid_column.h"
#include "ui/string_grid.h"

namespace kavron::ui {
namespace {

QString Shown(const StringGrid& grid, int view_row, int col) {
  return grid.model()->data(grid.model()->index(view_row, col), Qt::DisplayRole).toString();
}

QString Header(const StringGrid& grid, int col) {
  return grid.model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
}

TEST(StringGrid, StartsWithOneColumnTwoRowsAndAHeaderRow) {
  StringGrid grid;
  EXPECT_EQ(grid.ColCount(), 1);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.model()->rowCount(), 1) << "the fixed row is the header";
  EXPECT_EQ(grid.model()->columnCount(), 1);
  EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_TRUE(grid.showGrid());
  EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_EQ(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

TEST(StringGrid, HeaderRowAndBodyShowTheirCells) {
  StringGrid grid;
  grid.SetColCount(2);
  grid.SetRowCount(3);
  grid.SetCell(0, 0, "name");
  grid.SetCell(1, 0, "amount");
  grid.SetCell(0, 1, "first");
  grid.SetCell(1, 2, "12.34");
  grid.SyncView();
  EXPECT_EQ(Header(grid, 0), "name");
  EXPECT_EQ(Header(grid, 1), "amount");
  ASSERT_EQ(grid.model()->rowCount(), 2);
  EXPECT_EQ(Shown(grid, 0, 0), "first");
  EXPECT_EQ(Shown(grid, 1, 1), "12.34");
  EXPECT_EQ(Shown(grid, 1, 0), "");
}

TEST(StringGrid, CellsBeyondTheCountsAreKeptButNotShown) {
  StringGrid grid;
  grid.SetCell(4, 1, "beyond the columns");
  grid.SetCell(0, 9, "beyond the rows");
  EXPECT_EQ(grid.Cell(4, 1), "beyond the columns");
  EXPECT_EQ(grid.Cell(0, 9), "beyond the rows");
  grid.SyncView();
  EXPECT_EQ(grid.model()->columnCount(), 1);
  EXPECT_EQ(grid.model()->rowCount(), 1);

  grid.SetColCount(5);
  grid.SetRowCount(10);
  grid.SyncView();
  EXPECT_EQ(Shown(grid, 0, 4), "beyond the columns");
  EXPECT_EQ(Shown(grid, 8, 0), "beyond the rows");

  grid.SetColCount(1);  // shrinking hides, the cells stay
  EXPECT_EQ(grid.Cell(4, 1), "beyond the columns");
}

TEST(StringGrid, ClearCellsEmptiesStoredCellsToo) {
  StringGrid grid;
  grid.SetCell(0, 0, "header");
  grid.SetCell(7, 7, "far away");
  grid.ClearCells();
  EXPECT_EQ(grid.Cell(0, 0), "");
  EXPECT_EQ(grid.Cell(7, 7), "");
  EXPECT_EQ(grid.RowCount(), 2) << "the counts stay";
}

TEST(StringGrid, AGridOfOneRowHasNoFixedRow) {
  StringGrid grid;
  grid.SetCell(0, 0, "only row");
  grid.SetRowCount(1);
  EXPECT_EQ(grid.FixedRows(), 0);
  grid.SyncView();
  EXPECT_TRUE(grid.horizontalHeader()->isHidden());
  ASSERT_EQ(grid.model()->rowCount(), 1);
  EXPECT_EQ(Shown(grid, 0, 0), "only row");

  grid.SetRowCount(3);
  grid.SetFixedRows(1);
  grid.SyncView();
  EXPECT_FALSE(grid.horizontalHeader()->isHidden());
  EXPECT_EQ(Header(grid, 0), "only row");
}

TEST(StringGrid, ColumnWidthsSurviveCountChanges) {
  StringGrid grid;
  grid.SetColCount(3);
  grid.SetColWidth(0, 40);
  grid.SetColWidth(2, 120);
  grid.SetRowCount(50);
  grid.SetFixedRows(0);
  grid.SetFixedRows(1);
  grid.SyncView();
  EXPECT_EQ(grid.ColWidth(0), 40);
  EXPECT_EQ(grid.ColWidth(2), 120);
  // The view draws each column a few pixels wider than its width.
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(0), 40 + StringGrid::kCellPadding);
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(2), 120 + StringGrid::kCellPadding);

  grid.horizontalHeader()->resizeSection(1, 77);  // the operator drags a column border
  EXPECT_EQ(grid.ColWidth(1), 77 - StringGrid::kCellPadding);
}

// The x of each dark pixel (text, not the light cell lines) in image's rows top to
// bottom.
std::vector<int> InkColumns(const QImage& image, int top, int bottom) {
  std::vector<int> columns;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y) {
      if (qGray(image.pixel(x, y)) < 110) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

// A column fitted to its widest text (FitGridColumn: the text's width plus 4 pixels)
// shows that text whole with a few pixels between it and the lines on both sides, in
// the header as in the body; before, the fitted texts touched the line on their right.
TEST(StringGrid, FittedColumnsKeepTheirTextsClearOfTheCellLines) {
  StringGrid grid;
  grid.setFont(QFont("DejaVu Sans", 9));
  grid.SetColCount(3);
  grid.SetRowCount(2);
  const char* header[] = {"responsecode", "W", "description"};
  const char* body[] = {"54", "WWWWWWWW", "Expired Card"};
  for (int col = 0; col < 3; ++col) {
    grid.SetCell(col, 0, header[col]);
    grid.SetCell(col, 1, body[col]);
    FitGridColumn(grid, col);
  }
  grid.resize(600, 120);
  grid.show();
  QApplication::processEvents();
  grid.SyncView();
  QApplication::processEvents();

  struct Strip {
    const char* name;
    QWidget* widget;
    int top, bottom;
  };
  const QRect cell = grid.visualRect(grid.model()->index(0, 0));
  const Strip strips[] = {
      {"header", grid.horizontalHeader(), 2, grid.horizontalHeader()->height() - 3},
      {"body", grid.viewport(), cell.top() + 2, cell.bottom() - 2},
  };
  for (const Strip& strip : strips) {
    const QImage image = strip.widget->grab().toImage();
    for (int col = 0; col < 3; ++col) {
      SCOPED_TRACE(std::string(strip.name) + " column " + std::to_string(col));
      const int left = grid.columnViewportPosition(col);
      const int right = left + grid.columnWidth(col) - 1;  // the cell line
      std::vector<int> ink = InkColumns(image.copy(left, 0, right - left + 1, image.height()), strip.top, strip.bottom);
      ASSERT_FALSE(ink.empty());
      EXPECT_GE(ink.front(), 2) << "from the line on the left";
      EXPECT_LE(ink.back(), right - left - 3) << "from the line on the right";
    }
  }
}

TEST(StringGrid, TextWidthUsesTheGridsFont) {
  StringGrid grid;
  EXPECT_EQ(grid.TextWidth("Approved"), grid.fontMetrics().horizontalAdvance("Approved"));
  EXPECT_GT(grid.TextWidth("WWWW"), grid.TextWidth("W"));
}

TEST(StringGrid, SelectRowSelectsTheWholeRowAndReportsTheCell) {
  StringGrid grid;
  grid.SetColCount(3);
  grid.SetRowCount(4);
  QSignalSpy selected(&grid, &StringGrid::SelectCell);
  grid.SelectRow(2);
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected[0][1].toInt(), 2);
  const QModelIndexList rows = grid.selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].row(), 1) << "grid row 2 is the view's second body row";
  EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 3);
}

// What the window shows of a grid's body row right of its texts (in column 1, not the
// current cell's column 0): the picture in the window's backing store, as last painted.
QRgb ShownColour(const StringGrid& grid, int view_row) {
  const QRect cell = grid.visualRect(grid.model()->index(view_row, 1));
  const QPoint at = grid.viewport()->mapTo(grid.window(), QPoint(cell.right() - 3, cell.center().y()));
  const QImage picture = grid.screen()->grabWindow(grid.window()->winId()).toImage();
  return picture.pixel(at);
}

// SelectRow's scrolling and repainting wait for the event loop; what the operator sees
// when it has run is the last row selected, in view, and no trace of those before.
TEST(StringGrid, RowsSelectedOneAfterAnotherAreShownAtTheNextPaint) {
  StringGrid grid;
  grid.SetColCount(2);
  grid.SetColWidth(0, 120);
  grid.SetColWidth(1, 120);
  grid.SetRowCount(201);
  for (int row = 1; row <= 200; ++row) grid.SetCell(0, row, std::to_string(row));
  grid.resize(300, 200);
  grid.show();
  QApplication::processEvents();
  const QRgb plain = ShownColour(grid, 5);

  grid.SelectRow(2);
  QApplication::processEvents();
  EXPECT_NE(ShownColour(grid, 1), plain) << "grid row 2 is shown selected";
  grid.SelectRow(4);  // in view: nothing scrolls
  QApplication::processEvents();
  EXPECT_NE(ShownColour(grid, 3), plain);
  EXPECT_EQ(ShownColour(grid, 1), plain) << "grid row 2 is no longer shown selected";

  QSignalSpy selected(&grid, &StringGrid::SelectCell);
  for (int row = 5; row <= 150; ++row) grid.SelectRow(row);
  EXPECT_EQ(selected.count(), 146) << "each selection is reported at once";
  ASSERT_EQ(grid.selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(grid.selectionModel()->selectedRows()[0].row(), 149);

  QApplication::processEvents();
  const QRect last = grid.visualRect(grid.model()->index(149, 0));
  EXPECT_TRUE(grid.viewport()->rect().contains(last)) << "scrolled into view";
  EXPECT_NE(ShownColour(grid, 149), plain);
  EXPECT_EQ(ShownColour(grid, 148), plain) << "the row before is not shown selected";

  grid.verticalScrollBar()->setValue(0);
  QApplication::processEvents();
  EXPECT_EQ(ShownColour(grid, 1), plain) << "nor is the first row selected";
}

TEST(StringGrid, VisibleIsTheGridsOwnFlag) {
  QWidget panel;
  auto* grid = new StringGrid(&panel);
  EXPECT_TRUE(grid->Visible()) << "shown with its panel, which is hidden";
  grid->SetVisible(false);
  EXPECT_FALSE(grid->Visible());
}

TEST(StringGrid, RowsAddedOneByOneReachTheViewInOneInsert) {
  StringGrid grid;
  grid.show();
  grid.SetColCount(4);
  QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);
  constexpr int kRows = 100000;
  for (int row = 1; row <= kRows; ++row) {
    grid.SetCell(0, row, std::to_string(row));
    grid.SetRowCount(grid.RowCount() + 1);
  }
  QApplication::processEvents();
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(grid.model()->rowCount(), kRows + 1);
  EXPECT_EQ(Shown(grid, kRows - 1, 0), QString::number(kRows));
}

// A grid off screen (its panel hidden while a reply is laid out) tells its view nothing
// while rows and columns are added and events run; shown, the view hears of them in one
// insert each.
TEST(StringGrid, AGridOffScreenTellsItsViewOfNewRowsAndColumnsWhenShown) {
  QWidget panel;
  auto* grid = new StringGrid(&panel);
  panel.show();
  QApplication::processEvents();
  panel.hide();
  QSignalSpy rows(grid->model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy columns(grid->model(), &QAbstractItemModel::columnsInserted);
  for (int col = 0; col < 5000; ++col) {
    grid->SetCell(col, 0, "field" + std::to_string(col));
    grid->SetColCount(grid->ColCount() + 1);
    if (col % 100 == 0) {
      grid->SetRowCount(grid->RowCount() + 1);
      QApplication::processEvents();
    }
  }
  EXPECT_EQ(columns.count(), 0);
  EXPECT_EQ(rows.count(), 0);
  panel.show();
  EXPECT_EQ(columns.count(), 1);
  EXPECT_EQ(rows.count(), 1);
  EXPECT_EQ(grid->model()->columnCount(), 5001);
  EXPECT_EQ(grid->horizontalHeader()->count(), 5001);
  EXPECT_EQ(grid->model()->rowCount(), 51);
  EXPECT_EQ(Header(*grid, 4999), "field4999");
}

}  // namespace
}  // namespace kavron::ui
