// The main window's space: the panels in their splitter (start heights, which one takes
// the free height, the borders the operator drags), the layout kept in the settings
// file across a restart, short fields that stay narrow, the read-only edits and the
// amount's selection.
#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTest>

#include "form1_fixture.h"
#include "platform/ini_file.h"
#include "tests/support/gui/offscreen_environment.h"
#include "ui/combo_box.h"
#include "ui/numeric_field.h"
#include "ui/panel.h"
#include "ui/panel_splitter.h"

namespace kavron::testing {
namespace {

using ::testing::HasSubstr;

const bool kOnTheDesktop = UseOffscreenDesktop(KAVRON_TEST_DESKTOP);

constexpr int kRequestPanelHeight = 329;
constexpr int kResponsePanelHeight = 108;

// The request panel's start height: 329 pixels, or what its pages need where the
// window's font is larger than the one the layout was drawn for.
int RequestHeight(const TForm1& f) { return std::max(kRequestPanelHeight, f.TabControl1->minimumSizeHint().height()); }

class Form1Layout : public Form1Test {
 protected:
  void ShowPanels(TForm1& f, bool request, bool result, bool response) {
    f.TabControl1->setVisible(request);
    f.Panel2->setVisible(result);
    f.Panel1->setVisible(response);
    QApplication::processEvents();
  }

  // Drags the border above panel by dy pixels with the mouse, as the operator does.
  static void DragBorderAbove(TForm1& f, QWidget* panel, int dy) {
    QSplitterHandle* handle = f.Panels->handle(f.Panels->indexOf(panel));
    ASSERT_TRUE(handle->isVisible());
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, dy)),
                     QPointF(handle->mapToGlobal(start + QPoint(0, dy))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(0, dy));
    QApplication::processEvents();
  }
};

// The lowest panel shown ends where the splitter does: nothing is left blank below it.
int Bottom(const QWidget* panel) { return panel->geometry().bottom() + 1; }

TEST_F(Form1Layout, PanelsStartAtTheirHeightsAndTheGridShownTakesTheFreeHeight) {
  TForm1& f = Show();
  QApplication::processEvents();
  const int full = f.Panels->height();
  ASSERT_GT(full, RequestHeight(f) + kResponsePanelHeight + 100);

  // At start: the request panel at its height, both grids hidden and blank space below.
  EXPECT_EQ(f.TabControl1->height(), RequestHeight(f));
  EXPECT_FALSE(f.Panel2->isVisible());
  EXPECT_FALSE(f.Panel1->isVisible());

  ShowPanels(f, true, false, true);  // a reply: the response grid takes the rest
  EXPECT_EQ(f.TabControl1->height(), RequestHeight(f));
  EXPECT_GT(f.Panel1->height(), kResponsePanelHeight);
  EXPECT_EQ(Bottom(f.Panel1), full);

  ShowPanels(f, true, true, true);  // a report beside it: the result grid fills between
  EXPECT_EQ(f.TabControl1->height(), RequestHeight(f));
  EXPECT_EQ(f.Panel1->height(), kResponsePanelHeight);
  EXPECT_EQ(Bottom(f.Panel1), full);
  EXPECT_GT(f.Panel2->height(), 50);
  EXPECT_LT(Bottom(f.TabControl1), f.Panel2->y());
  EXPECT_LT(Bottom(f.Panel2), f.Panel1->y());

  ShowPanels(f, false, true, true);  // the request panel hidden: the result grid grows
  EXPECT_EQ(f.Panel2->y(), 0);
  EXPECT_EQ(f.Panel1->height(), kResponsePanelHeight);
  EXPECT_EQ(Bottom(f.Panel1), full);

  ShowPanels(f, true, false, false);  // both grids hidden again: back to the start
  EXPECT_EQ(f.TabControl1->height(), RequestHeight(f));
  EXPECT_EQ(f.TabControl1->y(), 0);
}

TEST_F(Form1Layout, TheWindowGrowingGivesItsHeightToTheGridThatFills) {
  TForm1& f = Show();
  ShowPanels(f, true, true, true);
  const int result_height = f.Panel2->height();
  f.resize(f.width() + 50, f.height() + 120);
  QApplication::processEvents();
  EXPECT_EQ(f.TabControl1->height(), RequestHeight(f));
  EXPECT_EQ(f.Panel1->height(), kResponsePanelHeight);
  EXPECT_EQ(f.Panel2->height(), result_height + 120);
}

TEST_F(Form1Layout, DraggedBordersAndTheWindowsPlaceAreKeptAcrossARestart) {
  WriteSettings("[Notes]\r\nkept=yes\r\n");
  TForm1& f = Show();
  const int request_height = RequestHeight(f);
  const QRect area = f.screen()->availableGeometry();
  const QRect placed(area.topLeft() + QPoint(23, 31), f.size() + QSize(17, 150));
  f.setGeometry(placed);
  ShowPanels(f, true, true, true);
  DragBorderAbove(f, f.Panel2, 40);   // the request panel 40 pixels higher
  DragBorderAbove(f, f.Panel1, -30);  // the response panel 30 pixels higher
  ASSERT_EQ(f.TabControl1->height(), request_height + 40);
  ASSERT_EQ(f.Panel1->height(), kResponsePanelHeight + 30);
  ASSERT_TRUE(Close());
  EXPECT_THAT(SettingsText(), HasSubstr("[Notes]\r\nkept=yes\r\n"));
  EXPECT_THAT(SettingsText(), HasSubstr("[KAVRON_Layout]\r\n"));

  TForm1& again = Show();  // the next run
  QApplication::processEvents();
  EXPECT_EQ(again.geometry(), placed);
  EXPECT_EQ(again.TabControl1->height(), request_height + 40) << "shown before any grid";
  ShowPanels(again, true, true, true);
  EXPECT_EQ(again.TabControl1->height(), request_height + 40);
  EXPECT_EQ(again.Panel1->height(), kResponsePanelHeight + 30);
  EXPECT_THAT(Messages(dialogs_), ::testing::IsEmpty());
}

TEST_F(Form1Layout, APlaceOffTheScreenIsBroughtBackOntoIt) {
  WriteSettings("[KAVRON_Layout]\r\nLEFT=-4000\r\nTOP=9000\r\nWIDTH=900\r\nHEIGHT=700\r\n");
  TForm1& f = Show();
  QApplication::processEvents();
  const QRect area = f.screen()->availableGeometry();
  EXPECT_TRUE(area.intersects(f.geometry())) << "at " << f.x() << "," << f.y();
  EXPECT_GE(f.x(), area.left());
  EXPECT_LE(f.geometry().bottom(), area.bottom());
}

TEST_F(Form1Layout, ValuesThatAreNotNumbersLeaveTheStartLayout) {
  WriteSettings("[KAVRON_Layout]\r\nREQUESTPANELHEIGHT=tall\r\nRESPONSEPANELHEIGHT=\r\n");
  TForm1& f = Show();
  ShowPanels(f, true, true, true);
  EXPECT_EQ(f.TabControl1->height(), RequestHeight(f));
  EXPECT_EQ(f.Panel1->height(), kResponsePanelHeight);
}

// Each short field still shows its longest usual value whole, and stays about that
// wide when the window grows; the wide ones take the growth.
TEST_F(Form1Layout, ShortFieldsStayNarrowAsTheWindowGrows) {
  TForm1& f = Show();
  QApplication::processEvents();
  const int email_width = f.edtEmailAddress->width();
  f.resize(f.width() + 400, f.height());
  QApplication::processEvents();
  EXPECT_GT(f.edtEmailAddress->width(), email_width + 100);
  const struct {
    QWidget* field;
    const char* longest;
  } fields[] = {
      {f.txtCVV2, "1234"},
      {f.SaleAmount, "9999999.99"},
      {f.CardNumber, "4012000033330026"},
      {f.cbExpireMonth, "12"},
      {f.cbExpireYear, "2081"},
      {f.edtZipPostal, "K1A 0B1"},
      {f.cbCountry, "US>United States"},
  };
  for (const auto& c : fields) {
    SCOPED_TRACE(c.field->objectName().toStdString());
    const int text = c.field->fontMetrics().horizontalAdvance(QString::fromLatin1(c.longest));
    EXPECT_GT(c.field->width(), text);
    EXPECT_LT(c.field->width(), 2 * text + 40);
  }
}

TEST_F(Form1Layout, VersionAndProductAreDrawnReadOnlyAndPassedOverByTab) {
  TForm1& f = Show();
  f.pcTransactions->setCurrentIndex(TForm1::kConfigurationPage);
  QApplication::setActiveWindow(&f);
  f.PasswordID->setFocus();
  QTest::keyClick(f.PasswordID, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.KeyID);
  for (const QLineEdit* edit : {f.VersionID, f.ProductID}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_NE(edit->palette().color(QPalette::Base), f.PasswordID->palette().color(QPalette::Base));
  }
}

// Typing into the amount replaces it, whether the operator tabbed or clicked into it
// (typing 15.00 over 12.5 used to give 150012.5); a second click places the cursor.
TEST_F(Form1Layout, TheAmountSelectsItsTextWhenEnteredByTabOrClick) {
  TForm1& f = Show();
  QApplication::setActiveWindow(&f);
  f.SaleAmount->setText("12.5");
  f.cbExpireYear->setFocus();
  QWidget* before = f.SaleAmount->previousInFocusChain();
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), f.SaleAmount);
  QTest::keyClicks(f.SaleAmount, "15.00");
  EXPECT_EQ(f.SaleAmount->text(), "15.00");

  f.CardNumber->setFocus();
  const QPoint middle = f.SaleAmount->rect().center();
  QTest::mouseClick(f.SaleAmount, Qt::LeftButton, {}, middle);
  ASSERT_EQ(QApplication::focusWidget(), f.SaleAmount);
  EXPECT_EQ(f.SaleAmount->selectedText(), "15.00");
  QTest::keyClicks(f.SaleAmount, "7");
  EXPECT_EQ(f.SaleAmount->text(), "7");

  f.SaleAmount->setText("12.5");
  f.SaleAmount->selectAll();
  QTest::mouseClick(f.SaleAmount, Qt::LeftButton, {}, middle);  // already in it
  EXPECT_FALSE(f.SaleAmount->hasSelectedText());
}

}  // namespace
}  // namespace kavron::testing
