// The Amount field as the operator uses it, with real mouse and key events on the main
// window against the sandbox: how it is entered, what the keys typed make of its text,
// and the amount a submission then sends.
#include <gmock/gmock.h>

#include <QApplication>
#include <QSignalSpy>
#include <functional>

#include "gateway_form_fixture.h"
#include "tests/support/transact_wire.h"
#include "ui/numeric_field.h"

namespace kavron::testing {
namespace {

class Form1Amount : public GatewayFormTest {
 protected:
  void SetUp() override {
    GatewayFormTest::SetUp();
    TForm1& f = form();
    f.CardNumber->setText("4111111111111111");
    f.cbSaleDuplicates->setChecked(true);
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  }

 public:  // the cases' steps use them
  ui::NumericField* Amount() { return form().SaleAmount; }

  // Points of the field: its left quarter, left of the right-aligned text (the cursor
  // lands before the first digit), and its right end (after the last).
  QPoint LeftPart() { return {Amount()->width() / 4, Amount()->height() / 2}; }
  QPoint RightEnd() { return {Amount()->width() - 3, Amount()->height() / 2}; }

  void ClickAt(QPoint at) { QTest::mouseClick(Amount(), Qt::LeftButton, {}, at); }

  // Into the field by Tab from the control before it.
  void TabIn() {
    QWidget* before = Amount()->previousInFocusChain();
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Amount());
  }

  // Alt+S, as the operator submits without leaving the field; the mnemonic's click
  // comes a moment later.
  void SubmitByMnemonic() {
    QSignalSpy clicked(form().btnSubmit, &QPushButton::clicked);
    QTest::keyClick(&form(), Qt::Key_S, Qt::AltModifier);
    if (clicked.count() == 0) clicked.wait(1000);
    ASSERT_EQ(clicked.count(), 1);
  }

  // The amount of the latest sale the sandbox received.
  std::string SentAmount() const { return ElementText(*LastRequest().Field("XMLData"), "amount"); }
};

// Each case starts with 12.34 in the field and the focus in the card number, types, and
// submits with the Submit button.
TEST_F(Form1Amount, WhatIsTypedIsWhatTheFieldHoldsAndWhatIsSent) {
  struct Case {
    const char* name;
    std::function<void(Form1Amount&)> enter;
    const char* typed;
    const char* text;  // the field's text, and the amount the submission sends
    int refused;       // keystrokes refused (each beeps)
  };
  const Case cases[] = {
      {"a click, then an amount with a point", [](Form1Amount& t) { t.ClickAt(t.LeftPart()); }, "13.50", "13.50", 0},
      {"a click, then an amount without a point", [](Form1Amount& t) { t.ClickAt(t.LeftPart()); }, "15", "15", 0},
      {"Tab", [](Form1Amount& t) { t.TabIn(); }, "13.50", "13.50", 0},
      // As it was found: 12.34 typed and submitted with Alt+S, then a click into the left
      // half; typing 13.50 gave 135012.34.
      {"a submission from the field, then a click into its left half",
       [](Form1Amount& t) {
         t.TabIn();
         QTest::keyClicks(t.Amount(), "12.34");
         t.SubmitByMnemonic();
         ASSERT_EQ(t.SentAmount(), "12.34");
         ASSERT_EQ(QApplication::focusWidget(), t.Amount());
         t.ClickAt(t.LeftPart());
       },
       "13.50", "13.50", 0},
      {"a submission from the field, then typing at once",
       [](Form1Amount& t) {
         t.TabIn();
         QTest::keyClicks(t.Amount(), "12.34");
         t.SubmitByMnemonic();
       },
       "13.50", "13.50", 0},
      {"a second click, which places the cursor before the digits",
       [](Form1Amount& t) {
         t.ClickAt(t.LeftPart());
         t.ClickAt(t.LeftPart());
       },
       "9", "912.34", 0},
      {"a point typed before the digits, which goes to the decimals and replaces them",
       [](Form1Amount& t) {
         t.ClickAt(t.LeftPart());
         t.ClickAt(t.LeftPart());
       },
       "1.5", "112.5", 0},
      {"part of the text selected and typed over",
       [](Form1Amount& t) {
         t.ClickAt(t.LeftPart());
         t.ClickAt(t.RightEnd());
         QTest::keyClick(t.Amount(), Qt::Key_Left, Qt::ShiftModifier);
         QTest::keyClick(t.Amount(), Qt::Key_Left, Qt::ShiftModifier);
         ASSERT_EQ(t.Amount()->selectedText(), "34");
       },
       "50", "12.50", 0},
      {"the whole text selected, then an amount with a point", [](Form1Amount& t) { t.TabIn(); }, "1.5", "1.5", 0},
      {"a third decimal and a letter, which the picture refuses",
       [](Form1Amount& t) {
         t.ClickAt(t.LeftPart());
         t.ClickAt(t.RightEnd());
       },
       "7x", "12.34", 2},
      // Last: a line edit takes a click soon after a double click at the same place for a
      // triple click.
      {"a double click", [](Form1Amount& t) { QTest::mouseDClick(t.Amount(), Qt::LeftButton, {}, t.LeftPart()); },
       "13.50", "13.50", 0},
  };
  TForm1& f = form();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.SaleAmount->setText("12.34");
    f.CardNumber->setFocus();
    c.enter(*this);
    ASSERT_EQ(QApplication::focusWidget(), f.SaleAmount);
    QSignalSpy refused(f.SaleAmount, &QLineEdit::inputRejected);
    QTest::keyClicks(f.SaleAmount, c.typed);
    EXPECT_EQ(f.SaleAmount->text().toStdString(), c.text);
    EXPECT_EQ(refused.count(), c.refused);
    Click(f.btnSubmit);
    EXPECT_EQ(SentAmount(), c.text);
  }
  EXPECT_THAT(Messages(dialogs_), ::testing::IsEmpty());
}

}  // namespace
}  // namespace kavron::testing
