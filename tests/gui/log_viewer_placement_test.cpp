// Where the log viewer opens from the main window's "&View Log", on a desktop of
// 1280 by 1024 pixels whose windows have frames: centred over the main window the
// first time, then where the operator left it, always on the screen and at the newest
// line; Escape closes it.
#include <gmock/gmock.h>

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "form1_fixture.h"
#include "log/log.h"
#include "tests/support/gui/offscreen_environment.h"
#include "windows/log_viewer/log_view.h"

namespace kavron::testing {
namespace {

const bool kOnTheDesktop = UseOffscreenDesktop(KAVRON_TEST_DESKTOP);

class LogViewerPlacement : public Form1Test {
 protected:
  TfrmLogViewer& OpenViewer() {
    form().ViewLog1->trigger();
    QApplication::processEvents();
    return *windows().log_viewer;
  }

  void CloseByEscape(TfrmLogViewer& viewer) {
    QApplication::setActiveWindow(&viewer);
    QTest::keyClick(viewer.Result, Qt::Key_Escape);
    QApplication::processEvents();
  }

  static QRect Area(const QWidget& window) { return window.screen()->availableGeometry(); }
};

TEST_F(LogViewerPlacement, OpensCentredOverTheMainWindowTheFirstTime) {
  TForm1& f = Show();
  f.move(Area(f).topLeft() + QPoint(60, 40));
  QApplication::processEvents();
  const TfrmLogViewer& viewer = OpenViewer();
  ASSERT_TRUE(viewer.isVisible());
  ASSERT_NE(viewer.frameGeometry(), viewer.geometry()) << "the desktop draws frames";
  const QPoint off = viewer.frameGeometry().center() - f.frameGeometry().center();
  EXPECT_LE(off.manhattanLength(), 1) << off.x() << "," << off.y();
  EXPECT_TRUE(Area(f).contains(viewer.frameGeometry()));
}

// The main window near a corner: centred over it the viewer would be partly off the
// screen; it opens as near the centre as the screen allows.
TEST_F(LogViewerPlacement, TheFirstPlaceStaysOnTheScreen) {
  TForm1& f = Show();
  const QRect area = Area(f);
  f.move(area.right() - f.frameGeometry().width() + 40, area.bottom() - f.frameGeometry().height() + 60);
  QApplication::processEvents();
  const TfrmLogViewer& viewer = OpenViewer();
  EXPECT_TRUE(area.contains(viewer.frameGeometry()))
      << viewer.frameGeometry().x() << "," << viewer.frameGeometry().y() << " " << viewer.frameGeometry().width() << "x"
      << viewer.frameGeometry().height();
}

TEST_F(LogViewerPlacement, EscapeClosesItAndItReopensWhereItWasLeft) {
  TForm1& f = Show();
  TfrmLogViewer& viewer = OpenViewer();
  const QPoint left_at = Area(f).topLeft() + QPoint(90, 120);
  viewer.move(left_at);  // the operator drags it away
  QApplication::processEvents();
  viewer.log().Append("a line");

  CloseByEscape(viewer);
  EXPECT_FALSE(viewer.isVisible());
  EXPECT_EQ(viewer.log().Lines().size(), 1u) << "closing keeps the log";

  f.move(f.pos() + QPoint(200, 100));  // the main window elsewhere does not matter now
  OpenViewer();
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.frameGeometry().topLeft(), left_at);
}

// Left with its lower right part off the screen (a drag, or a smaller screen since),
// it comes back whole onto the screen, with its size.
TEST_F(LogViewerPlacement, APlacePartlyOffTheScreenIsBroughtBackOntoIt) {
  TForm1& f = Show();
  TfrmLogViewer& viewer = OpenViewer();
  const QRect area = Area(f);
  const QSize size = viewer.frameGeometry().size();
  viewer.move(area.right() - 200, area.bottom() - 150);
  QApplication::processEvents();
  CloseByEscape(viewer);

  OpenViewer();
  const QRect frame = viewer.frameGeometry();
  EXPECT_EQ(frame.size(), size);
  EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y();
  EXPECT_EQ(frame.right(), area.right());
  EXPECT_EQ(frame.bottom(), area.bottom());
}

// The newest line is at the bottom of the view when it opens, also after the operator
// had scrolled back to the top before closing it.
TEST_F(LogViewerPlacement, OpensAtTheNewestLine) {
  Show();
  TfrmLogViewer& viewer = *windows().log_viewer;
  for (int i = 1; i <= 400; ++i) viewer.log().Append("line " + std::to_string(i));
  OpenViewer();
  QScrollBar* bar = viewer.Result->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());

  bar->setValue(0);
  CloseByEscape(viewer);
  for (int i = 401; i <= 450; ++i) viewer.log().Append("line " + std::to_string(i));
  OpenViewer();
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_GT(bar->maximum(), 0);
}

}  // namespace
}  // namespace kavron::testing
