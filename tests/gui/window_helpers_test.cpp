// The small window stand-ins: radio group, drop-down list, guarded handlers, pump.
#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <thread>

#include "platform/error.h"
#include "tests/support/gui/scripted_dialogs.h"
#include "ui/combo_box.h"
#include "ui/date_picker.h"
#include "ui/guarded.h"
#include "ui/panel.h"
#include "ui/pump.h"
#include "ui/radio_group.h"

namespace kavron::ui {
namespace {

using kavron::testing::ScriptedDialogs;
using ::testing::ElementsAre;

// --- Radio group

TEST(RadioGroup, ItemIndexChangesRunTheClickOnce) {
  RadioGroup group("Business Type", {"Retail", "Restaurant", "Hotel"}, 3);
  EXPECT_EQ(group.ItemIndex(), -1);
  // Attached after construction, so the counts below cover only later changes.
  QSignalSpy click(&group, &RadioGroup::Click);

  group.SetItemIndex(1);
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_TRUE(group.Button(1)->isChecked());
  EXPECT_EQ(click.count(), 1);

  group.SetItemIndex(1);  // the index it already has: nothing
  EXPECT_EQ(click.count(), 1);

  group.Button(2)->click();  // the operator's choice
  EXPECT_EQ(group.ItemIndex(), 2);
  // One change gives one Click, although two buttons change state: the one left and the one taken.
  EXPECT_EQ(click.count(), 2);

  group.Button(2)->click();  // the button already chosen
  EXPECT_EQ(click.count(), 2);
}

// Four items in two columns put "a" and "b" in the first and "c" in the second. Filling row by row
// would set "b" beside "a" and fail the first comparison.
TEST(RadioGroup, ItemsRunDownTheColumns) {
  RadioGroup group("", {"a", "b", "c", "d"}, 2);
  EXPECT_EQ(group.Count(), 4);
  // Shown first, because the layout must have placed the buttons before their x() means anything.
  group.show();
  EXPECT_EQ(group.Button(0)->x(), group.Button(1)->x());
  EXPECT_LT(group.Button(0)->x(), group.Button(2)->x());
}

// --- Drop-down list

TEST(ComboBox, ItemIndexIsTheItemTheEditShows) {
  ComboBox box;
  box.addItems({"Credit Card", "Check"});
  box.SetItemIndex(1);
  EXPECT_EQ(box.ItemIndex(), 1);
  // The index follows the text, not the last choice: "Voucher" matches no item and gives -1, while
  // typing "Credit Card" finds item 0 again.
  box.setEditText("Voucher");
  EXPECT_EQ(box.ItemIndex(), -1) << "a text typed by hand";
  box.setEditText("Credit Card");
  EXPECT_EQ(box.ItemIndex(), 0);
  box.SetItemIndex(-1);
  EXPECT_EQ(box.currentText(), "");
}

TEST(ComboBox, CloseUpOnlyWhenTheListCloses) {
  ComboBox box;
  box.addItems({"a", "b", "c"});
  box.show();
  QSignalSpy close_up(&box, &ComboBox::CloseUp);
  box.setFocus();
  // With the list closed, Down steps from "a", which became current when the items were added, to
  // "b". The selection changes, yet CloseUp must stay silent.
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.currentText(), "b");
  EXPECT_EQ(close_up.count(), 0);

  box.hidePopup();  // not open: nothing closes
  EXPECT_EQ(close_up.count(), 0);

  box.showPopup();
  box.hidePopup();
  EXPECT_EQ(close_up.count(), 1) << "also without a change";
}

// --- Date picker

TEST(DatePicker, KeepsTheTimeOfDayOfItsFirstValue) {
  DatePicker picker(QDateTime(QDate(2009, 2, 28), QTime(11, 0, 27, 359)));
  // Only the date part is replaced; the time stays exact to the 359 milliseconds, which a
  // comparison of whole QDateTime values would reveal.
  picker.setDate(QDate(2031, 3, 15));
  EXPECT_EQ(picker.DateTime(), QDateTime(QDate(2031, 3, 15), QTime(11, 0, 27, 359)));
}

// --- Panel

TEST(Panel, KeepsItsCaptionAndDrawsIt) {
  Panel panel;
  panel.resize(200, 40);
  // The baseline is taken after resizing, because images of different sizes would never compare
  // equal.
  const QImage without = panel.grab().toImage();
  panel.SetCaption("No data found");
  EXPECT_EQ(panel.Caption(), "No data found");
  EXPECT_NE(panel.grab().toImage(), without) << "the caption is drawn";
  panel.SetCaption("");
  // An empty caption must restore the same pixels, leaving no trace of the old text.
  EXPECT_EQ(panel.grab().toImage(), without);
}

// --- Guarded handlers

TEST(RunGuarded, AnExceptionBecomesACriticalMessage) {
  ScriptedDialogs dialogs;
  bool cleaned_up = false;
  const bool ended = RunGuarded(nullptr, [&] {
    // Its destructor sets the flag, proving that the handler's locals are unwound before
    // RunGuarded returns.
    struct CleanUp {
      bool& flag;
      ~CleanUp() { flag = true; }
    } clean_up{cleaned_up};
    throw Error("'abc' is not a valid integer value");
  });
  EXPECT_TRUE(cleaned_up);
  EXPECT_FALSE(ended);
  ASSERT_EQ(dialogs.Questions().size(), 1u);
  EXPECT_EQ(dialogs.Questions()[0].icon, Dialogs::Icon::Critical);
  EXPECT_EQ(dialogs.Questions()[0].text, "'abc' is not a valid integer value");
}

TEST(RunGuarded, AHandlerThatEndsWellShowsNothing) {
  ScriptedDialogs dialogs;
  int runs = 0;
  EXPECT_TRUE(RunGuarded(nullptr, [&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(dialogs.Questions().empty());
}

// Throws a std::runtime_error where the test above throws Error, so both kinds are covered. The
// run is counted before the throw, so failed calls count too.
class Thrower : public QWidget {
 public:
  void Handler() {
    ++runs;
    throw std::runtime_error("Couldn't connect to server");
  }
  int runs = 0;
};

TEST(ConnectGuarded, NoExceptionLeavesTheSignal) {
  ScriptedDialogs dialogs;
  Thrower window;
  // Declared after its parent so that it is destroyed first and leaves the parent's child list;
  // otherwise the window would delete an object on the stack.
  QPushButton button(&window);
  // Qt does not support exceptions leaving a slot through a signal. The second click shows that
  // the connection still works after a failure.
  ConnectGuarded(&button, &QPushButton::clicked, &window, &Thrower::Handler);
  button.click();
  button.click();
  EXPECT_EQ(window.runs, 2);
  ASSERT_EQ(dialogs.Questions().size(), 2u);
  EXPECT_EQ(dialogs.Questions()[1].text, "Couldn't connect to server");
}

// --- Pump

TEST(PumpEvents, RunsPendingEvents) {
  // Waits one millisecond past the pump interval, so the outcome does not hang on how recently
  // events were last pumped.
  std::this_thread::sleep_for(std::chrono::milliseconds(kPumpIntervalMs + 1));
  bool ran = false;
  // A queued call is posted even within the same thread, so ran stays false until events are
  // processed.
  QMetaObject::invokeMethod(
      qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
  PumpEvents();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace kavron::ui
