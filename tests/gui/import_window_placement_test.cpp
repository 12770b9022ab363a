// Where import windows open and what they are called, on a desktop of 1280 by 1024
// pixels whose windows have frames: the first centred on the screen, each further one
// cascaded from the one opened last, each titled with its file's name once imported.
#include <gmock/gmock.h>

#include <QApplication>
#include <QPointer>
#include <QScreen>

#include "import_window_fixture.h"
#include "tests/support/gui/offscreen_environment.h"

namespace kavron::testing {
namespace {

const bool kOnTheDesktop = UseOffscreenDesktop(KAVRON_TEST_DESKTOP);

constexpr const char* kCaption = "Import Credit Card Delimited Batches";

class ImportWindowPlacement : public ImportWindowTest {
 protected:
  TfrmccImport& Open() {
    TfrmccImport& window = OpenImportWindow();
    QApplication::processEvents();
    return window;
  }
  static QRect Area(const QWidget& window) { return window.screen()->availableGeometry(); }
  static QPoint Corner(const QWidget& window) { return window.frameGeometry().topLeft(); }
  // The height of a window's title bar, by which the next window is set off.
  static int Title(const QWidget& window) { return window.geometry().top() - window.frameGeometry().top(); }
};

TEST_F(ImportWindowPlacement, EachWindowOpensCascadedFromTheOneOpenedLast) {
  TfrmccImport& first = Open();
  ASSERT_NE(first.frameGeometry(), first.geometry()) << "the desktop draws frames";
  const int title = Title(first);
  ASSERT_GT(title, 0);
  // The first is centred, give or take its frame, which the desktop tells once it is shown.
  const QPoint off = first.frameGeometry().center() - Area(first).center();
  EXPECT_LE(std::abs(off.x()), title) << off.x();
  EXPECT_LE(std::abs(off.y()), title) << off.y();

  TfrmccImport& second = Open();
  EXPECT_EQ(Corner(second), Corner(first) + QPoint(title, title));
  TfrmccImport& third = Open();
  EXPECT_EQ(Corner(third), Corner(second) + QPoint(title, title));
  for (const TfrmccImport* window : {&first, &second, &third})
    EXPECT_TRUE(Area(first).contains(window->frameGeometry()));

  // With the last closed, the next goes after the one opened before it.
  third.close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Corner(Open()), Corner(second) + QPoint(title, title));
}

// A window that would reach past the screen's edge opens at its top-left corner instead.
TEST_F(ImportWindowPlacement, ACascadeThatWouldLeaveTheScreenStartsAgainAtItsCorner) {
  TfrmccImport& first = Open();
  const QRect area = Area(first);
  // In the bottom-right corner: one step further would reach past both edges.
  first.move(area.right() + 1 - first.frameGeometry().width(), area.bottom() + 1 - first.frameGeometry().height());
  QApplication::processEvents();
  TfrmccImport& next = Open();
  EXPECT_EQ(Corner(next), area.topLeft());
  EXPECT_TRUE(area.contains(next.frameGeometry()));
}

// Two windows of two files no longer look alike: each title names its file, the path
// left out.
TEST_F(ImportWindowPlacement, EachWindowIsTitledWithItsFilesNameOnceImported) {
  TfrmccImport& first = Open();
  TfrmccImport& second = Open();
  EXPECT_EQ(first.windowTitle(), kCaption);
  ImportFile(first, WriteBatch(Records(2), "monday.ccdata"));
  ImportFile(second, WriteBatch(Records(3), "tuesday sales.ccdata"));
  EXPECT_EQ(first.windowTitle().toStdString(), std::string("monday.ccdata - ") + kCaption);
  EXPECT_EQ(second.windowTitle().toStdString(), std::string("tuesday sales.ccdata - ") + kCaption);

  dialogs_.CancelOpen();  // no file chosen: the title stays
  Click(first.btnImport);
  EXPECT_EQ(first.windowTitle().toStdString(), std::string("monday.ccdata - ") + kCaption);
  ImportFile(first, WriteBatch(Records(1), "wednesday.ccdata"));
  EXPECT_EQ(first.windowTitle().toStdString(), std::string("wednesday.ccdata - ") + kCaption);
}

}  // namespace
}  // namespace kavron::testing
