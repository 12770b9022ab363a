// The test data generator's options dialog on the real widgets (offscreen), answered
// through ScriptedDialogs as an operator would: ticks, typing, Yes or No.
#include "windows/test_data_options/test_data_options_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "batch/test_data.h"
#include "platform/text.h"
#include "tests/support/gui/scripted_dialogs.h"

namespace kavron {
namespace {

using Delimiter = TestDataOptions::Delimiter;
using ::testing::IsEmpty;

// Answers the next options dialog by operate, then Yes or No.
std::optional<TestDataOptions> Answer(const std::function<void(TestDataOptionsDialog&)>& operate, bool yes = true) {
  // The answer is queued before GetTestDataOptions is called, because that call returns only once
  // its dialog has been answered.
  testing::ScriptedDialogs dialogs;
  dialogs.AnswerDialog([&](QDialog& shown) {
    // The cast is unchecked, so the dialog reaching this answer must be the one GetTestDataOptions
    // opens.
    auto& dialog = static_cast<TestDataOptionsDialog&>(shown);
    operate(dialog);
    // Clicked last, so that the ticks and typed text are in place when the dialog ends.
    QTest::mouseClick(yes ? dialog.btnYes : dialog.btnNo, Qt::LeftButton);
  });
  const std::optional<TestDataOptions> options = GetTestDataOptions(nullptr);
  EXPECT_THAT(dialogs.Unexpected(), IsEmpty());
  EXPECT_EQ(dialogs.Asked(testing::ScriptedDialogs::Kind::Dialog).at(0).title, "Generate Test Data");
  return options;
}

// Clicks near the left edge at half height: by default QTest clicks the middle, which in a box 180
// wide is x = 90 and can miss a short label. Each call toggles, so a second one unticks.
void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// Selecting everything first makes the typed keys replace the old entry, so "15" is not joined to
// the new text. The keys pass through the edit's own handling, where maxLength applies.
void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

TEST(TestDataOptionsDialog, ShowsItsMessageAndControlsWhereTheyBelong) {
  TestDataOptionsDialog dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.windowTitle(), "Generate Test Data");
  EXPECT_EQ(dialog.height(), 250);
  EXPECT_EQ(dialog.lblMessage->text(), "Generate Test Data for Importing\nDEFAULT is Comma Delimited");
  EXPECT_FALSE(dialog.lblIcon->pixmap().isNull());

  const struct {
    QCheckBox* box;
    const char* text;
    int top;
  } boxes[] = {{dialog.cbkTab, "Tab Delimited", 111},
               {dialog.cbkOther, "Other Delimited", 131},
               {dialog.cbkQuoted, "Quoted Fields", 151}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.text);
    EXPECT_EQ(b.box->text(), b.text);
    EXPECT_FALSE(b.box->isChecked());
    EXPECT_EQ(b.box->pos(), QPoint(8, b.top));
    EXPECT_EQ(b.box->width(), 180);
  }
  EXPECT_EQ(dialog.lblNoTrans->text(), "No Trans");
  EXPECT_EQ(dialog.lblNoTrans->geometry().topLeft(), QPoint(8, 171));
  EXPECT_EQ(dialog.lblNoTrans->height(), 22);
  // The entry stands in the row of "Other Delimited" (top 131). That box covers x 8 to 187, so an
  // entry starting at 190 just clears it.
  EXPECT_EQ(dialog.edtOtherDelimiter->geometry(), QRect(190, 131, 22, 22));
  EXPECT_EQ(dialog.edtOtherDelimiter->maxLength(), 1);
  // isHidden() tells that the entry itself was hidden; isVisible() would also be false merely
  // because a parent is not shown.
  EXPECT_TRUE(dialog.edtOtherDelimiter->isHidden());
  // The left edge follows the label, whose width depends on the font: 8 for the label's own left
  // plus a gap of 8. A label 50 wide ends at 58 and puts the entry at 66.
  EXPECT_EQ(dialog.edtNoTrans->geometry(), QRect(dialog.lblNoTrans->width() + 16, 171, 44, 22));
  EXPECT_EQ(dialog.edtNoTrans->text(), "15");
  EXPECT_EQ(dialog.btnYes->text(), "&Yes");
  EXPECT_EQ(dialog.btnNo->text(), "&No");
  EXPECT_TRUE(dialog.btnYes->isDefault());

  // Nothing overlaps, and everything lies inside the dialog.
  const std::vector<QWidget*> controls = {
      dialog.lblIcon,    dialog.lblMessage,        dialog.cbkTab,     dialog.cbkOther, dialog.cbkQuoted,
      dialog.lblNoTrans, dialog.edtOtherDelimiter, dialog.edtNoTrans, dialog.btnYes,   dialog.btnNo};
  // Starting j at i + 1 compares each pair once: 10 controls give 45 pairs.
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // Mapped to the dialog's coordinates, since geometry() is relative to the parent and controls
    // may have different parents.
    const QRect area(controls[i]->mapTo(&dialog, QPoint(0, 0)), controls[i]->size());
    EXPECT_TRUE(dialog.rect().contains(area)) << controls[i]->objectName().toStdString();
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const QRect other(controls[j]->mapTo(&dialog, QPoint(0, 0)), controls[j]->size());
      // Rectangles that only touch do not intersect. The delimiter entry (131 to 152) and "Quoted
      // Fields" (from 151) share pixel rows and are kept apart by their columns alone.
      EXPECT_FALSE(area.intersects(other))
          << controls[i]->objectName().toStdString() << " and " << controls[j]->objectName().toStdString();
    }
  }
}

TEST(TestDataOptionsDialog, TheOtherDelimiterEntryShowsWhileItsBoxIsTicked) {
  TestDataOptionsDialog dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // This says something about the entry only because the dialog is already on screen: a child of
  // an unshown window is never visible.
  EXPECT_FALSE(dialog.edtOtherDelimiter->isVisible());
  Tick(dialog.cbkOther);
  EXPECT_TRUE(dialog.edtOtherDelimiter->isVisible());
  Tick(dialog.cbkOther);
  EXPECT_FALSE(dialog.edtOtherDelimiter->isVisible());
  // The keyboard ticks it as well.
  dialog.cbkOther->setFocus();
  // Two ticks have left the box clear, so Space ticks it, and the entry must follow the box's
  // state however it was changed.
  QTest::keyClick(dialog.cbkOther, Qt::Key_Space);
  EXPECT_TRUE(dialog.edtOtherDelimiter->isVisible());
}

TEST(GetTestDataOptions, YesWithNothingChangedIsCommaUnquotedFifteen) {
  const auto options = Answer([](TestDataOptionsDialog&) {});
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->delimiter, Delimiter::kComma);
  EXPECT_EQ(options->other_delimiter, "");
  EXPECT_FALSE(options->quoted_fields);
  // The count comes back as text, just as it stands in the entry; turning it into a number is left
  // to the caller, as StrToInt does below.
  EXPECT_EQ(options->record_count, "15");

  // What the generator makes of them: 15 comma-separated lines without quotation marks.
  const std::vector<std::string> lines =
      TestDataLines(TestDataLineFormat(*options), text::StrToInt(options->record_count), "123", "2027", {});
  // Asserted rather than expected, because the lines are indexed next.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "Sale,,4444333322221012,123,1,2027,34.95,1001");
  // From one line to the next the card number, the fifth field (1, 2) and the last field (1001,
  // 1002) change. The empty second field still keeps its comma.
  EXPECT_EQ(lines[1], "Sale,,4444333322221020,123,2,2027,34.95,1002");
}

TEST(GetTestDataOptions, TakesTheBoxesAndEntriesAsTheOperatorLeftThem) {
  // Every case expects a dialog starting from its defaults: were the tick of the "TAB" case kept,
  // the next one would give kTab instead of kOther.
  const struct {
    const char* name;
    std::function<void(TestDataOptionsDialog&)> operate;
    Delimiter delimiter;
    std::string other_delimiter;
    bool quoted;
    std::string record_count;
  } cases[] = {
      {"TAB", [](TestDataOptionsDialog& d) { Tick(d.cbkTab); }, Delimiter::kTab, "", false, "15"},
      {"other with its character",
       [](TestDataOptionsDialog& d) {
         // Ticked before typing, since the entry is hidden until then.
         Tick(d.cbkOther);
         Type(d.edtOtherDelimiter, "|;");  // one character only
       },
       Delimiter::kOther, "|", false, "15"},
      {"other with nothing typed", [](TestDataOptionsDialog& d) { Tick(d.cbkOther); }, Delimiter::kOther, "", false,
       "15"},
      {"TAB wins over other",
       [](TestDataOptionsDialog& d) {
         // The boxes do not exclude each other, so both stay ticked here. Tab decides, and the "|"
         // still typed is not passed on: other_delimiter is filled only when kOther is the result.
         Tick(d.cbkOther);
         Type(d.edtOtherDelimiter, "|");
         Tick(d.cbkTab);
       },
       Delimiter::kTab, "", false, "15"},
      {"other typed, then unticked",
       [](TestDataOptionsDialog& d) {
         // Unticking falls back to the comma and drops the typed character from the result.
         Tick(d.cbkOther);
         Type(d.edtOtherDelimiter, "|");
         Tick(d.cbkOther);
       },
       Delimiter::kComma, "", false, "15"},
      {"quoted, count typed as it stands",
       [](TestDataOptionsDialog& d) {
         // " 4x" returns with its leading space and its letter: Yes does not check the count.
         Tick(d.cbkQuoted);
         Type(d.edtNoTrans, " 4x");
       },
       Delimiter::kComma, "", true, " 4x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto options = Answer(c.operate);
    // Stops before an empty optional would be dereferenced below.
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->delimiter, c.delimiter);
    EXPECT_EQ(options->other_delimiter, c.other_delimiter);
    EXPECT_EQ(options->quoted_fields, c.quoted);
    EXPECT_EQ(options->record_count, c.record_count);
  }
}

TEST(GetTestDataOptions, AnyAnswerButYesGivesNothing) {
  // The tick made before No is discarded with the dialog: the result is empty, not a set of
  // defaults.
  EXPECT_EQ(Answer([](TestDataOptionsDialog& d) { Tick(d.cbkTab); }, false), std::nullopt);

  testing::ScriptedDialogs dialogs;
  // The three answers serve the three calls below in the order they are queued: Escape, closing
  // the window, then Enter. Reordering them would pair the wrong answer with each expectation.
  dialogs.AnswerDialog([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  dialogs.AnswerDialog([](QDialog& dialog) { dialog.close(); });
  dialogs.AnswerDialog([](QDialog& dialog) {
    // Enter presses the default button, Yes.
    QTest::keyClick(static_cast<TestDataOptionsDialog&>(dialog).edtNoTrans, Qt::Key_Return);
  });
  EXPECT_EQ(GetTestDataOptions(nullptr), std::nullopt);
  EXPECT_EQ(GetTestDataOptions(nullptr), std::nullopt);
  EXPECT_TRUE(GetTestDataOptions(nullptr).has_value());
  EXPECT_THAT(dialogs.Unexpected(), IsEmpty());
}

}  // namespace
}  // namespace kavron
