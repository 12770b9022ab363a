// The log viewer's text area on the real window (offscreen): wrapping, scrolling by
// line and following the end, selecting and copying, and that it changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "windows/log_viewer/display_line.h"
#include "windows/log_viewer/frm_log_viewer.h"
#include "windows/log_viewer/log_view.h"

namespace kavron {
namespace {

// Drives the viewer's text area in a real window: lines go in through the log, the event loop runs
// so that the view catches up, and then keys and mouse events are sent to the view. Results are
// read back from the scroll bar, the row counts, the selected text and the clipboard, and compared
// with the stored lines. The fixture shows the window first, because wrapping depends on a
// laid-out width. Mouse positions are worked out from the row height, so they follow the font.
class LogViewTest : public ::testing::Test {
 protected:
  LogViewTest() {
    viewer_.ShowOrRaise();
    QApplication::processEvents();
  }

  void Append(const std::string& line) { viewer_.log().Append(line); }
  LogView& View() { return *viewer_.Result; }
  QScrollBar& Bar() { return *View().verticalScrollBar(); }
  qreal RowHeight() { return QFontMetricsF(View().font(), View().viewport()).height(); }
  // A point on row n of the text area (4 pixels of margin above the first).
  QPoint OnRow(int row, int x) { return QPoint(x, static_cast<int>(4 + (row + 0.5) * RowHeight())); }

  TfrmLogViewer viewer_;
};

std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "word" + std::to_string(i) + " ";
  return text;
}

TEST_F(LogViewTest, WrapsLongLinesAtItsWidthAndAgainWhenTheWidthOrFontChanges) {
  Append("short");
  Append(Words(400));
  Append(std::string(30'000, 'z'));  // no blank: wrapped anywhere, shortened for display
  QApplication::processEvents();
  EXPECT_EQ(View().RowsOf(0), 1);
  // Words(400) is 3,090 characters (10 words of 6, 90 of 7, 300 of 8, blanks included), so it
  // needs many rows, yet fewer than the unbroken line even after that one is shortened for
  // display.
  const int rows = View().RowsOf(1);
  EXPECT_GT(rows, 10);
  EXPECT_GT(View().RowsOf(2), View().RowsOf(1));
  viewer_.resize(viewer_.width() * 2, viewer_.height());
  QApplication::processEvents();
  const int wide_rows = View().RowsOf(1);
  EXPECT_LT(wide_rows, rows);
  // No event loop runs between the font change and the count, so RowsOf has to answer for the new
  // font at once.
  View().setFont(QFont("DejaVu Sans", 16));
  EXPECT_GT(View().RowsOf(1), wide_rows);
}

TEST_F(LogViewTest, TypingChangesNothing) {
  Append("kept as it is");
  View().setFocus();
  QTest::keyClicks(&View(), "abc");
  QTest::keyClick(&View(), Qt::Key_Backspace);
  QTest::keyClick(&View(), Qt::Key_Delete);
  QTest::keyClick(&View(), Qt::Key_Return);
  // Checked in the stored log as well as in the view, since an edit could reach one without the
  // other.
  EXPECT_EQ(viewer_.log().Lines(), std::vector<std::string>{"kept as it is"});
  EXPECT_EQ(View().toPlainText(), "kept as it is");
}

TEST_F(LogViewTest, StaysAtTheEndAsLinesComeAndStaysPutOnceScrolledUp) {
  for (int i = 0; i < 1000; ++i) Append("line " + std::to_string(i));
  QApplication::processEvents();
  EXPECT_EQ(Bar().value(), Bar().maximum());
  EXPECT_GT(Bar().maximum(), 900) << "the scroll bar counts lines";
  Append("one more");
  QApplication::processEvents();
  EXPECT_EQ(Bar().value(), Bar().maximum());

  QTest::keyClick(&View(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Bar().value(), 0);
  // Each line here fits on one row, so two presses move the bar from 0 to 2.
  QTest::keyClick(&View(), Qt::Key_Down);
  QTest::keyClick(&View(), Qt::Key_Down);
  EXPECT_EQ(Bar().value(), 2);
  // The maximum may grow with the new line, but the value must not follow it once the operator has
  // left the end.
  Append("and another");
  QApplication::processEvents();
  EXPECT_EQ(Bar().value(), 2);
  QTest::keyClick(&View(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Bar().value(), Bar().maximum());
}

TEST_F(LogViewTest, ALineTallerThanTheViewScrollsByRow) {
  Append("first");
  Append(Words(3'000));  // many pieces, many screens
  Append("last");
  QApplication::processEvents();
  QTest::keyClick(&View(), Qt::Key_Home, Qt::ControlModifier);
  // "first" takes one row, so a single step puts the tall line on top. The bar then stays at 1
  // while the next hundred steps go through that line's rows.
  QTest::keyClick(&View(), Qt::Key_Down);
  EXPECT_EQ(Bar().value(), 1);
  for (int i = 0; i < 100; ++i) QTest::keyClick(&View(), Qt::Key_Down);
  EXPECT_EQ(Bar().value(), 1) << "still inside the tall line";
  // The row on top is one from inside the line.
  QWidget* area = View().viewport();
  // A move event with no button of its own but the left one held is what Qt sends during a drag.
  QMouseEvent drag(QEvent::MouseMove, OnRow(0, area->width() - 2), area->mapToGlobal(OnRow(0, area->width() - 2)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QTest::mousePress(area, Qt::LeftButton, {}, OnRow(0, 1));
  QApplication::sendEvent(area, &drag);
  QTest::mouseRelease(area, Qt::LeftButton, {}, OnRow(0, area->width() - 2));
  const std::string top_row = View().SelectedText().toStdString();
  const std::string tall = viewer_.log().Lines()[1];
  EXPECT_FALSE(top_row.empty());
  // This also guards the next check: a failed find returns npos, which is greater than 5,000 as
  // well.
  EXPECT_NE(tall.find(top_row), std::string::npos);
  EXPECT_GT(tall.find(top_row), 5'000u) << "about a hundred rows of about a hundred characters in";
  for (int i = 0; i < 10; ++i) QTest::keyClick(&View(), Qt::Key_PageDown);
  EXPECT_EQ(Bar().value(), Bar().maximum());
}

TEST_F(LogViewTest, DraggingSelectsAndCopyPutsTheShownTextOnTheClipboard) {
  Append("line zero");
  Append("line one");
  Append("line two");
  QApplication::processEvents();
  QWidget* area = View().viewport();
  QTest::mousePress(area, Qt::LeftButton, {}, OnRow(0, 1));
  QMouseEvent drag(QEvent::MouseMove, OnRow(1, area->width() - 2), area->mapToGlobal(OnRow(1, area->width() - 2)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(area, &drag);
  QTest::mouseRelease(area, Qt::LeftButton, {}, OnRow(1, area->width() - 2));
  // The drag runs from the left edge of row 0 to the right edge of row 1, so both lines are taken
  // whole, with one line break between them and none at the end.
  EXPECT_EQ(View().SelectedText(), "line zero\nline one");
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "line zero\nline one");

  QTest::keyClick(&View(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "line zero\nline one\nline two");
  EXPECT_EQ(viewer_.log().Lines().size(), 3u) << "a single click selects, it does not clear";
}

TEST(DisplayLine, CountsTheCharactersLeftOutOfALongLine) {
  std::string line = "aaaaa";
  for (int i = 0; i < 50; ++i)
    line +=
        "\xC3\xA4\xE2\x82\xAC"
        "x";  // ä, €, x: 6 bytes, 3 characters
  // The line has 5 + 50 * 3 = 155 characters. A cap of 5 leaves out 150; a cap of 6 also keeps the
  // two-byte ä whole and leaves out 149.
  EXPECT_EQ(DisplayLine(line, 5).toStdString(), "aaaaa \xE2\x80\xA6 [+150 characters]");
  EXPECT_EQ(DisplayLine(line, 6).toStdString(), "aaaaa\xC3\xA4 \xE2\x80\xA6 [+149 characters]");
}

}  // namespace
}  // namespace kavron
