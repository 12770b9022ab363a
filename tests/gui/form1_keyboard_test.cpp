// The main window from the keyboard against the sandbox: Ctrl+Tab changes page wherever
// the focus is, a button pressed for a call keeps the focus through the call and its
// message boxes, and Alt with a letter no mnemonic answers types into no field.
#include <gmock/gmock.h>

#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabBar>

#include "report_form_fixture.h"
#include "ui/combo_box.h"
#include "ui/numeric_field.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class Form1Keyboard : public ReportFormTest {
 protected:
  void SetUp() override {
    ReportFormTest::SetUp();
    TForm1& f = form();
    f.pcTransactions->setCurrentIndex(TForm1::kTransactionsPage);
    f.CardNumber->setText("4111111111111111");
    f.cbExpireYear->setEditText("2099");
    f.SaleAmount->setText("10.00");
    f.cbSaleDuplicates->setChecked(true);
    Activate();
  }

  void Activate() {
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
  }

  // A key on the widget that has the focus, as the keyboard sends it.
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
  }

  // button given the focus and pressed with the space bar.
  static void Press(QPushButton* button) {
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
  }

  int Page() { return form().pcTransactions->currentIndex(); }
};

// Ctrl+Tab goes to the next page and Ctrl+Shift+Tab to the one before, round the ends,
// from any control: the grids and the criteria list used to take the keys to move
// between their cells.
TEST_F(Form1Keyboard, CtrlTabChangesPageWhereverTheFocusIs) {
  TForm1& f = form();
  const struct {
    const char* focus;
    int page;
    std::function<QWidget*()> prepare;  // the control to give the focus
  } cases[] = {
      {"response grid", TForm1::kTransactionsPage,
       [&] {
         Click(f.btnSubmit);
         return f.ResponseGrid;
       }},
      {"result grid", TForm1::kReportsPage,
       [&] {
         Transact("Sale", "4111111111111111", "3.00");
         RunReport(kOpenBatch);
         return f.ResultGrid;
       }},
      {"criteria list", TForm1::kReportsPage,
       [&] {
         f.rgRequestReports->SetItemIndex(kSearchTransactions);
         f.lbSearchXML->addItems({"<cardnumber>4111</cardnumber>", "<amount>1.00</amount>"});
         return f.lbSearchXML;
       }},
      {"card number", TForm1::kTransactionsPage, [&] { return f.CardNumber; }},
      {"page tabs", TForm1::kConfigurationPage, [&] { return f.pcTransactions->tabBar(); }},
      {"close batch", TForm1::kCloseBatchPage, [&] { return f.btnCloseBatch; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    f.pcTransactions->setCurrentIndex(c.page);
    QWidget* control = c.prepare();
    ASSERT_TRUE(control->isVisible());
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Page(), (c.page + 1) % 4);
    Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Page(), c.page);
    Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Page(), (c.page + 3) % 4);
  }
  EXPECT_THAT(NewMessages(), IsEmpty());
}

// Dialogs whose every message box takes the activation from the main window while it is
// up and leaves it with no window active, as a desktop does until it activates the main
// window again: the application's focus then lies outside the window.
class BoxesThatTakeTheFocus {
 public:
  BoxesThatTakeTheFocus()
      : observer_([this] {
          box_.show();
          QApplication::setActiveWindow(&box_);
          QApplication::processEvents();
          box_.hide();
          QApplication::setActiveWindow(nullptr);
        }) {}
  const std::vector<ObservingDialogs::Shown>& Messages() const { return observer_.Messages(); }

 private:
  QPushButton box_{"OK"};
  ObservingDialogs observer_;
};

// Each page's call pressed from the keyboard, answered and then refused or failed: the
// button has the focus again afterwards (the space bar presses it again), and Ctrl+Tab
// goes on to the next page. After a refused Close Batch the focus used to stay in the
// response grid.
TEST_F(Form1Keyboard, TheButtonOfACallKeepsTheFocusThroughItsAnswersAndErrors) {
  TForm1& f = form();
  const struct {
    const char* call;
    int page;
    QPushButton* button;
    std::function<void()> before;   // makes the next press succeed
    std::function<void()> to_fail;  // makes the next press end in an error box
    const char* message;            // that box's text
  } cases[] = {
      {"Submit", TForm1::kTransactionsPage, f.btnSubmit, [] {}, [&] { f.CardNumber->setText("4111111111111112"); },
       "Transaction Error: 12 response: Invalid Card"},
      {"Close Batch", TForm1::kCloseBatchPage, f.btnCloseBatch, [&] { Transact("Sale", "4111111111111111", "2.00"); },
       [] {}, "Transaction Error: 30 response: No Open Batch"},
      {"Request", TForm1::kReportsPage, f.btnRequest,
       [&] {
         Transact("Sale", "4111111111111111", "2.00");
         f.rgRequestReports->SetItemIndex(kSearchTransactions);
       },
       [&] {
         UseTypedPath(true);
         f.MaxRecords->setText("many");
       },
       "Max Records: 'many' is not a valid integer value"},
      {"Update", TForm1::kConfigurationPage, f.btnUpdate, [] {}, [] {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    f.pcTransactions->setCurrentIndex(c.page);
    c.before();
    for (const bool failing : {false, true}) {
      SCOPED_TRACE(failing ? "failing" : "answered");
      if (failing) c.to_fail();
      BoxesThatTakeTheFocus boxes;
      Press(c.button);
      if (failing && c.message != nullptr) {
        ASSERT_THAT(boxes.Messages(), SizeIs(1));
        EXPECT_EQ(boxes.Messages()[0].text, c.message);
      } else {
        EXPECT_THAT(boxes.Messages(), IsEmpty());
      }
      Activate();
      EXPECT_EQ(QApplication::focusWidget(), c.button)
          << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Page(), (c.page + 1) % 4);
  }
  EXPECT_THAT(NewMessages(), IsEmpty());
}

// Alt with a letter that presses nothing types nothing, wherever the focus is: after a
// search Alt+T (Terminate disabled) used to type "t" into Tran Type, and the next search
// failed with "Invalid Transaction Type". Read-only fields take no typing at all, and
// disabled ones no focus. A mnemonic still presses its button from inside a field.
TEST_F(Form1Keyboard, AltWithALetterThatPressesNothingTypesNothing) {
  TForm1& f = form();
  f.pcTransactions->setCurrentIndex(TForm1::kReportsPage);
  f.rgRequestReports->SetItemIndex(kSearchTransactions);
  Transact("Sale", "4111111111111111", "2.00");
  Press(f.btnRequest);
  ASSERT_EQ(Listed(), "1");
  ASSERT_FALSE(f.btnTerminate->isEnabled());
  const struct {
    const char* field;
    QWidget* focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<QString()> text;
    QString expected;
  } cases[] = {
      {"Tran Type", f.cbTranType, Qt::Key_T, Qt::AltModifier, [&] { return f.cbTranType->currentText(); }, "ALL"},
      {"Search Data", f.edtSearchData, Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier,
       [&] { return f.edtSearchData->text(); }, ""},
      {"User Name (read-only)", f.ReportUserName, Qt::Key_X, Qt::NoModifier, [&] { return f.ReportUserName->text(); },
       f.ClientID->text()},
      {"Version (read-only)", f.VersionID, Qt::Key_X, Qt::NoModifier, [&] { return f.VersionID->text(); },
       f.VersionID->text()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    if (c.focus == f.VersionID) f.pcTransactions->setCurrentIndex(TForm1::kConfigurationPage);
    c.focus->setFocus();
    ASSERT_TRUE(c.focus->hasFocus());
    Key(c.key, c.modifiers);
    EXPECT_EQ(c.text().toStdString(), c.expected.toStdString());
  }

  // Batch ID is not read by a search: disabled, it cannot be typed into.
  f.pcTransactions->setCurrentIndex(TForm1::kReportsPage);
  f.rgRequestReports->SetItemIndex(kSearchTransactions);
  f.BatchID->setFocus();
  EXPECT_FALSE(f.BatchID->hasFocus());

  f.pcTransactions->setCurrentIndex(TForm1::kTransactionsPage);
  f.CardNumber->setFocus();
  QSignalSpy submitted(f.btnSubmit, &QPushButton::clicked);
  Key(Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(submitted.count() == 1 || submitted.wait(1000));  // a mnemonic's click comes a moment later
  EXPECT_EQ(f.CardNumber->text(), "4111111111111111");
  EXPECT_THAT(NewMessages(), IsEmpty());
}

}  // namespace
}  // namespace kavron::testing
