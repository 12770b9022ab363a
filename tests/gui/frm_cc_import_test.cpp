// The batch import window on the real widgets against the sandbox: importing, runs and
// their three ends, the cancel and the rewrite of the file, closing, failures, refusals,
// invalid charge types, and several windows sharing the main window's counts.
#include <gmock/gmock.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>

#include "import_window_fixture.h"
#include "ui/status_message.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Kind = ScriptedDialogs::Kind;

constexpr const char* kMismatch =
    "Imported Data does not match Import Data Definition\r\nData can not be processed...\r\n\r\n"
    "Select or Create a definition that matches the import file.";

class ImportWindow : public ImportWindowTest {};

// --- The window ---------------------------------------------------------------

TEST_F(ImportWindow, OpensEmptyWithItsControlsWhereTheyBelong) {
  TfrmccImport& w = OpenImportWindow();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Import Credit Card Delimited Batches");
  EXPECT_EQ(w.size(), QSize(634, 401));
  // 530 wide at least, more where the status bar's panels need it in the desktop's font.
  EXPECT_GE(w.minimumWidth(), 530);
  EXPECT_EQ(w.minimumHeight(), 348);
  EXPECT_EQ(w.Panel1->height(), 131);
  EXPECT_EQ(w.Label1->text(), "Records Read:");
  EXPECT_EQ(w.Label2->text(), "0");
  EXPECT_EQ(ButtonsOf(w), kEmpty);

  const struct {
    QPushButton* button;
    const char* caption;
    const char* hint;
    QPoint place;
  } buttons[] = {
      {w.btnProcess, "&Process", "Click to process the imported file.", {12, 38}},
      {w.btnCancel, "C&ancel", "Click to Cancel the processing of  the imported file.", {92, 38}},
      {w.btnImport, "&Import", "Click to select a file and import.", {554, 7}},
      {w.btnClose, "&Close", "", {554, 38}},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.caption);
    EXPECT_EQ(b.button->text(), b.caption);
    EXPECT_EQ(b.button->toolTip(), b.hint);
    EXPECT_EQ(b.button->pos(), b.place);
    EXPECT_FALSE(b.button->icon().isNull());
  }

  // The boxes stand where the window puts them, further right only when a wide font
  // would otherwise clip a caption or overlap the column before.
  const struct {
    QCheckBox* box;
    const char* caption;
    QPoint place;
    bool ticked;
  } boxes[] = {
      {w.cbkDataStream, "Data is Stream", {175, 11}, false},
      {w.cbkACHFormat, "ACH Format", {175, 26}, false},
      {w.cbkACHAddenda, "ACH Addenda Data", {175, 42}, false},
      {w.cbkImpliedDecimal, "Implied Decimal", {175, 58}, false},
      {w.cbkComma, "Comma Delimited", {298, 2}, true},
      {w.cbkTab, "Tab Delimited", {298, 17}, false},
      {w.cbkOther, "Other Delimited", {298, 33}, false},
      {w.cbkDouble, "Double Quoted Fields", {298, 49}, false},
      {w.cbkAllowDuplicates, "Allow Duplicates", {298, 64}, false},
  };
  int options_right = 0;
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.caption);
    EXPECT_EQ(b.box->text(), b.caption);
    EXPECT_EQ(b.box->y(), b.place.y());
    EXPECT_GE(b.box->x(), b.place.x());
    EXPECT_GE(b.box->width(), b.box->sizeHint().width());
    EXPECT_EQ(b.box->isChecked(), b.ticked);
    if (b.place.x() == 175) options_right = std::max(options_right, b.box->geometry().right());
    if (b.place.x() == 298) {
      EXPECT_GT(b.box->x(), options_right);
    }
    EXPECT_LT(b.box->geometry().right(), w.btnImport->x());
  }
  EXPECT_EQ(w.edtOtherDelm->y(), 29);
  EXPECT_GE(w.edtOtherDelm->x(), 401);
  EXPECT_GT(w.edtOtherDelm->x(), w.cbkOther->geometry().right());
  EXPECT_EQ(w.edtOtherDelm->size(), QSize(25, 21));

  const struct {
    const char* text;
    int width;
    Qt::Alignment alignment;
  } panels[] = {
      {"Accepted", 70, Qt::AlignRight},
      {"", 50, Qt::AlignRight},
      {"Declined/Error", 80, Qt::AlignRight},
      {"", 50, Qt::AlignRight},
      {"Trans", 40, Qt::AlignRight},
      {"", 50, Qt::AlignRight},
      {"Invalid Charge Type", 110, Qt::AlignRight},
      {"", 50, Qt::AlignLeft},
  };
  ASSERT_EQ(w.StatusBar->PanelCount(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    auto* label = w.StatusBar->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i + 1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), panels[i].text);
    EXPECT_GE(label->width(), panels[i].width);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    if (*panels[i].text == '\0') {
      EXPECT_EQ(label->width(), panels[i].width);
    }
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, panels[i].alignment);
  }
  EXPECT_EQ(w.lbCCDataIn->font().pixelSize(), 13);
  EXPECT_TRUE(QFontInfo(w.lbCCDataIn->font()).fixedPitch());
}

TEST_F(ImportWindow, EachMenuChoiceOpensANewWindowThatDestroysItselfWhenClosed) {
  QPointer<TfrmccImport> first = &OpenImportWindow();
  QPointer<TfrmccImport> second = &OpenImportWindow();
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(second->isVisible());
  EXPECT_FALSE(first->isModal());

  Click(first->btnClose);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  EXPECT_FALSE(second.isNull());
}

TEST_F(ImportWindow, ResizingKeepsImportAndCloseAtTheRightEdgeAndTheLinesScrollable) {
  TfrmccImport& w = OpenImportWindow();
  const std::string long_line = Record(1) + std::string(300, 'x');
  ImportFile(w, WriteBatch({Record(1), long_line, Record(2)}));

  const QFontMetrics metrics(w.lbCCDataIn->font());
  EXPECT_EQ(w.lbCCDataIn->gridSize().width(), metrics.horizontalAdvance(QString::fromStdString(long_line)) + 5);
  QCoreApplication::processEvents();  // the list lays its items out when events run
  EXPECT_GT(w.lbCCDataIn->horizontalScrollBar()->maximum(), 0);

  w.resize(900, 500);
  EXPECT_EQ(w.btnImport->geometry().right() + 1, w.Panel1->width() - 5);
  EXPECT_EQ(w.btnClose->geometry().right() + 1, w.Panel1->width() - 5);
  EXPECT_EQ(w.btnImport->y(), 7);
  w.resize(w.minimumSize());
  EXPECT_EQ(w.btnClose->geometry().right() + 1, w.minimumWidth() - 5);
}

// The scroll range is the widest line's width as the list shows it, whatever the line
// holds; a line of more than 4096 bytes shows its first 4096 (a record has at most
// 255), so that a file of one huge line is neither laid out nor measured whole.
TEST_F(ImportWindow, TheScrollRangeIsTheWidestLineAsShownAndAnOverlongLineShowsItsStart) {
  const std::string tabbed = "Sale\t\t4444333322221012\t123\t1\t2099\t34.95\t1001\t\t\t\t\t\t\t\t\t\t\t\t";
  const std::string accented = "M\xC3\xBCller,\xE2\x82\xAC" + std::string(60, 'W');
  const std::string overlong = std::string(4095, 'x') + "\xC3\xBC" + std::string(20'000, 'y');
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> shown;
  } cases[] = {
      {"TABs", {Record(1), tabbed}, {Record(1), tabbed}},
      {"letters beyond ASCII", {accented, Record(2)}, {accented, Record(2)}},
      // Cut before the character that would straddle the 4096th byte.
      {"a line of 24 KB", {Record(3), overlong}, {Record(3), std::string(4095, 'x')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TfrmccImport& w = OpenImportWindow();
    ImportFile(w, WriteBatch(c.lines));
    EXPECT_EQ(ListLines(w), c.shown);
    const QFontMetrics metrics(w.lbCCDataIn->font());
    int widest = 0;
    for (const std::string& text : c.shown) {
      widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(text.data(), text.size())));
    }
    EXPECT_EQ(w.lbCCDataIn->gridSize().width(), widest + 5);
    Click(w.btnClose);
  }
}

// --- Importing ----------------------------------------------------------------

TEST_F(ImportWindow, ImportingLoadsEveryLineAndEnablesProcess) {
  TfrmccImport& w = OpenImportWindow();
  WriteFileBytes(folder_ / "mixed.ccdata", "a,b\r\nc\nd\re");
  ImportFile(w, folder_ / "mixed.ccdata");

  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
  const auto asked = dialogs_.Asked(Kind::OpenFile).at(0);
  EXPECT_EQ(asked.filter, "Test Files (*.ccdata)|*.ccdata|All Files|*.*");
  EXPECT_EQ(asked.folder.toStdString(), Documents().native());
  EXPECT_THAT(ListLines(w), ElementsAre("a,b", "c", "d", "e"));
  EXPECT_EQ(w.Label2->text(), "4");
  EXPECT_EQ(w.Import().ImportFileName(), (folder_ / "mixed.ccdata").string());
  EXPECT_EQ(ButtonsOf(w), kLoaded);
  EXPECT_THAT(sandbox_.Received(), IsEmpty());  // no line is examined
}

TEST_F(ImportWindow, CancellingTheOpenDialogShowsNoRecordsAndKeepsTheList) {
  TfrmccImport& w = OpenImportWindow();
  ImportFile(w, WriteBatch(Records(2)));
  dialogs_.CancelOpen();
  Click(w.btnImport);

  EXPECT_EQ(w.Label2->text(), "0");
  EXPECT_EQ(ListLines(w).size(), 2u);
  EXPECT_TRUE(w.btnProcess->isEnabled());
}

// --- Runs ---------------------------------------------------------------------

TEST_F(ImportWindow, ThreeLinesAreSentInOrderWithTheirNumbersShownAndTheListEmptied) {
  TfrmccImport& w = OpenImportWindow();
  const auto file = WriteBatch(Records(3));
  ImportFile(w, file);
  std::vector<std::string> record_panel;
  std::vector<ImportButtons> while_running;
  AtEachReply([&](int) {
    record_panel.push_back(Panel(w, TfrmccImport::kRecordPanel));
    while_running.push_back(ButtonsOf(w));
    EXPECT_TRUE(w.Import().Processing());
  });

  Click(w.btnProcess);

  record_panel.push_back(Panel(w, TfrmccImport::kRecordPanel));
  EXPECT_THAT(record_panel, ElementsAre("0", "1", "2", "3"));  // at each reply, then at the end
  EXPECT_THAT(while_running, ElementsAre(kRunning, kRunning, kRunning));
  EXPECT_THAT(SentCards(), ElementsAre("4444333322221012", "4444333322221020", "4444333322221038"));
  EXPECT_EQ(Panel(w, TfrmccImport::kAcceptedPanel), "3");
  EXPECT_EQ(Panel(w, TfrmccImport::kDeclinedPanel), "0");
  EXPECT_EQ(Panel(w, TfrmccImport::kInvalidChargeTypePanel), "0");
  EXPECT_EQ(w.lbCCDataIn->model()->rowCount(), 0);
  EXPECT_EQ(ButtonsOf(w), kDone);
  EXPECT_EQ(w.Label2->text(), "3");
  EXPECT_EQ(ReadFileBytes(file), Joined(Records(3)));
  EXPECT_FALSE(w.Import().Processing());
  EXPECT_THAT(Messages(dialogs_), IsEmpty());
  // The replies in the main window's response grid, under one header.
  EXPECT_EQ(form().ResponseGrid->Cell(0, 0), "result");
  EXPECT_EQ(form().ResponseGrid->Cell(0, 3), "Approved");
}

// What the progress bar shows at one moment.
struct Progress {
  bool shown;
  int value, maximum;
  std::string record_panel;
  bool operator==(const Progress&) const = default;
};

inline void PrintTo(const Progress& p, std::ostream* out) {
  *out << "{shown " << p.shown << ", " << p.value << " of " << p.maximum << ", panel 6 \"" << p.record_panel << "\"}";
}

Progress ProgressOf(const TfrmccImport& w) {
  return {w.ProgressBar->isVisible(), w.ProgressBar->value(), w.ProgressBar->maximum(),
          w.StatusBar->PanelText(TfrmccImport::kRecordPanel).toStdString()};
}

TEST_F(ImportWindow, AProgressBarShowsTheRecordsHandledOverThoseLoadedWhileARunGoes) {
  TfrmccImport& w = OpenImportWindow();
  const auto file = WriteBatch(Records(5));
  ImportFile(w, file);
  EXPECT_FALSE(w.ProgressBar->isVisible()) << "no run yet";
  EXPECT_EQ(w.ProgressBar->parentWidget(), w.StatusBar);
  const QLabel* last_panel = w.StatusBar->findChild<QLabel*>(QStringLiteral("Panel8"));
  std::vector<Progress> at_replies;
  dialogs_.AnswerYes();
  AtEachReply([&](int reply) {
    at_replies.push_back(ProgressOf(w));
    EXPECT_GT(w.ProgressBar->x(), last_panel->geometry().right()) << "right of the panels";
    if (reply == 3) Click(w.btnCancel);
  });

  Click(w.btnProcess);  // cancelled during the third record: two lines are left

  EXPECT_THAT(at_replies, ElementsAre(Progress{true, 0, 5, "0"}, Progress{true, 1, 5, "1"}, Progress{true, 2, 5, "2"}));
  EXPECT_EQ(ProgressOf(w), (Progress{false, 3, 5, "3"}));

  at_replies.clear();
  Click(w.btnProcess);  // the two lines left, sent to the end

  EXPECT_THAT(at_replies, ElementsAre(Progress{true, 0, 2, "0"}, Progress{true, 1, 2, "1"}));
  EXPECT_EQ(ProgressOf(w), (Progress{false, 2, 2, "2"})) << "reached the lines loaded, then hidden";
  EXPECT_EQ(w.lbCCDataIn->model()->rowCount(), 0);
}

TEST_F(ImportWindow, EachRunStartsTheResponseGridAfresh) {
  TfrmccImport& w = OpenImportWindow();
  ImportFile(w, WriteBatch(Records(3), "first.ccdata"));
  Click(w.btnProcess);
  ImportFile(w, WriteBatch({Record(4)}, "second.ccdata"));
  Click(w.btnProcess);

  const ui::StringGrid& grid = *form().ResponseGrid;
  EXPECT_EQ(grid.Cell(0, 0), "result");
  EXPECT_EQ(grid.Cell(8, 1), "1046");  // last4 of the second run's only card
  EXPECT_EQ(grid.Cell(8, 2), "");      // nothing of the first run below it
  EXPECT_EQ(grid.ColCount(), 12);      // the reply's eleven fields and the empty last column
}

// A run the window refuses, or one that a line stops: the box says why, with its icon;
// nothing from that line on is sent, and the list, the file and Process stay as they were.
TEST_F(ImportWindow, ARefusedOrStoppedRunShowsItsBoxAndKeepsTheLinesAndTheFile) {
  using Icon = ui::Dialogs::Icon;
  const struct {
    const char* name;
    std::vector<std::string> lines;
    bool other_delimited;  // ticked, nothing typed beside it
    std::vector<std::string> sent;
    std::string message;
    Icon icon;
    const char* record_panel;  // nullptr: no record was reached
  } cases[] = {
      {"a first line of nine fields",
       {Record(1) + ",,", Record(2)},
       false,
       {},
       std::string(kMismatch) + "\r\n\r\nLine 1 has 9 fields; the definition has 8.",
       Icon::Critical,
       nullptr},
      {"a third line of seven fields",
       {Record(1), Record(2), "Sale,,4444333322221038,123,3,2099,34.95", Record(4)},
       false,
       {"4444333322221012", "4444333322221020"},
       std::string(kMismatch) + "\r\n\r\nLine 3 has 7 fields; the definition has 8.",
       Icon::Critical,
       "2"},
      {"Other Delimited with nothing typed",
       Records(2),
       true,
       {},
       "\"Other Delimited\" is ticked, but no delimiter is typed beside it.\r\n"
       "Type the delimiter character, or tick another delimiter.",
       Icon::Information,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sandbox_.ClearReceived();
    TfrmccImport& w = OpenImportWindow();
    const auto file = WriteBatch(c.lines, std::string(c.name) + ".ccdata");
    ImportFile(w, file);
    w.cbkOther->setChecked(c.other_delimited);
    const std::size_t shown_before = dialogs_.Asked(Kind::Message).size();

    Click(w.btnProcess);

    const auto asked = dialogs_.Asked(Kind::Message);
    ASSERT_EQ(asked.size(), shown_before + 1);
    EXPECT_EQ(asked.back().text.toStdString(), c.message);
    EXPECT_EQ(asked.back().icon, c.icon);
    EXPECT_EQ(SentCards(), c.sent);
    EXPECT_EQ(ListLines(w), c.lines);
    EXPECT_EQ(ReadFileBytes(file), Joined(c.lines));
    EXPECT_EQ(ButtonsOf(w), kLoaded);
    if (c.record_panel != nullptr) {
      EXPECT_EQ(Panel(w, TfrmccImport::kRecordPanel), c.record_panel);
    }
    Click(w.btnClose);
  }
}

TEST_F(ImportWindow, TabAndOtherTickedTogetherSplitAtTheTab) {
  TfrmccImport& w = OpenImportWindow();
  const LineFormat tabs = {.delimiter = '\t', .quoted = false};
  ImportFile(w, WriteBatch({Record(1, tabs), Record(2, tabs)}));
  w.cbkTab->setChecked(true);
  w.cbkOther->setChecked(true);
  w.edtOtherDelm->setText("|");

  Click(w.btnProcess);

  EXPECT_THAT(Messages(dialogs_), IsEmpty());
  EXPECT_EQ(SentCards().size(), 2u);
}

// The status bar says how each run ended, beside the counts; a new import clears it.
TEST_F(ImportWindow, EachRunSaysHowItEndedInTheStatusBar) {
  const struct {
    const char* run;
    std::vector<std::string> lines;
    std::function<void(TfrmccImport&, int reply)> at_reply;
    const char* said;
    const char* records_read;
  } cases[] = {
      {"all sent", Records(3), nullptr, "Done: all 3 records handled.", "3"},
      {"first line refused", {Record(1) + ",,", Record(2)}, nullptr, "Not started: nothing was sent.", "2"},
      {"stopped by a line of seven fields",
       {Record(1), Record(2), "Sale,,4444333322221038,123,3,2099,34.95", Record(4)},
       nullptr,
       "Stopped before record 3; the file is unchanged.",
       "4"},
      {"cancelled", Records(5),
       [this](TfrmccImport& w, int reply) {
         if (reply != 2) return;
         dialogs_.AnswerYes();
         Click(w.btnCancel);
       },
       "Cancelled after record 2: 3 left to send.", "3"},
      {"failed", Records(5),
       [this](TfrmccImport&, int reply) {
         if (reply == 2) sandbox_.InjectFault({.drop_connection = true});  // the third reply
       },
       "Failed at record 3: 3 left to send.", "3"},
  };
  TfrmccImport& w = OpenImportWindow();
  std::function<void(TfrmccImport&, int)> at_reply;
  int reply = 0;  // of the run
  AtEachReply([&](int) {
    EXPECT_FALSE(w.RunEnd->isVisible()) << "the progress bar has its place";
    if (at_reply) at_reply(w, ++reply);
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    at_reply = c.at_reply;
    reply = 0;
    ImportFile(w, WriteBatch(c.lines, std::string(c.run) + ".ccdata"));
    EXPECT_EQ(w.RunEnd->Message().toStdString(), "");
    Click(w.btnProcess);
    EXPECT_TRUE(w.RunEnd->isVisible());
    EXPECT_EQ(w.RunEnd->Message().toStdString(), c.said);
    EXPECT_EQ(w.RunEnd->toolTip().toStdString(), c.said);
    EXPECT_EQ(w.Label2->text().toStdString(), c.records_read);
  }
}

// At its default width and its least, the status bar's panels, the progress bar while a
// run goes and the message after it lie inside the window, each wide enough to be read:
// the progress bar used to run off the right edge.
TEST_F(ImportWindow, TheStatusBarFitsTheWindowAtItsDefaultAndItsLeastWidth) {
  TfrmccImport& w = OpenImportWindow();
  const auto inside = [&w](const char* when) {
    SCOPED_TRACE(when);
    for (const QWidget* part : w.StatusBar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!part->isVisible()) continue;
      SCOPED_TRACE(part->objectName().toStdString());
      const QRect in_window(part->mapTo(&w, QPoint(0, 0)), part->size());
      EXPECT_LE(in_window.right(), w.rect().right());
      EXPECT_GE(in_window.left(), 0);
    }
  };
  std::vector<int> progress_widths;
  AtEachReply([&](int) {
    QCoreApplication::processEvents();
    inside("running");
    progress_widths.push_back(w.ProgressBar->isVisible() ? w.ProgressBar->width() : 0);
  });
  const struct {
    QSize size;
    const char* shown;  // what the message shows of "Done: all 2 records handled."
  } sizes[] = {{QSize(634, 401), "Done:"}, {w.minimumSize(), ""}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.size.width());
    w.resize(s.size);
    ImportFile(w, WriteBatch(Records(2)));
    progress_widths.clear();
    Click(w.btnProcess);
    QCoreApplication::processEvents();
    inside("ended");
    EXPECT_THAT(progress_widths, ::testing::Each(::testing::Ge(16)));
    EXPECT_GE(w.RunEnd->width(), 16);
    // Cut to the room there is: what shows is the message's beginning.
    QString shown = w.RunEnd->text();
    if (shown.endsWith(QChar(0x2026))) shown.chop(1);
    EXPECT_TRUE(w.RunEnd->Message().startsWith(shown)) << shown.toStdString();
    EXPECT_TRUE(shown.toStdString().starts_with(s.shown)) << shown.toStdString();
  }
}

// --- Cancel and close ---------------------------------------------------------

// Cancel clicked during the second of five records asks once; Yes ends the run after the
// record under way, the last three left in the list and the file, No lets it go on.
TEST_F(ImportWindow, CancelAsksOnceAndYesLeavesTheRecordsNotSentInTheListAndTheFile) {
  const struct {
    const char* name;
    bool yes;
    ImportButtons after_click;
    std::size_t sent;
    std::vector<std::string> left;
    std::vector<std::string> file;
    const char* records_read;  // the records left in the list and the file
  } cases[] = {
      {"Yes", true, kCancelPending, 2, {Record(3), Record(4), Record(5)}, {Record(3), Record(4), Record(5)}, "3"},
      {"No", false, kRunning, 5, {}, Records(5), "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sandbox_.ClearReceived();
    TfrmccImport& w = OpenImportWindow();
    const auto file = WriteBatch(Records(5), std::string(c.name) + ".ccdata");
    ImportFile(w, file);
    const std::size_t asked_before = dialogs_.Asked(Kind::YesNo).size();
    if (c.yes) {
      dialogs_.AnswerYes();
    } else {
      dialogs_.AnswerNo();
    }
    ImportButtons after_click{};
    AtEachReply([&](int reply) {
      if (reply != 2) return;
      Click(w.btnCancel);
      after_click = ButtonsOf(w);
    });

    Click(w.btnProcess);

    EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
    const auto asked = dialogs_.Asked(Kind::YesNo);
    ASSERT_EQ(asked.size(), asked_before + 1);
    EXPECT_EQ(asked.back().icon, ui::Dialogs::Icon::Warning);
    EXPECT_EQ(asked.back().text,
              "If you click YES your current batch process\r\nwill be terminated.\r\n\r\nAll processed "
              "transactions will be deleted from the\r\nImported file so they are not reprocessed if "
              "re-imported.\r\n\r\nWarning: The original Import file will be replaced.");
    EXPECT_EQ(after_click, c.after_click);
    EXPECT_EQ(SentCards().size(), c.sent);  // the record under way was finished
    EXPECT_EQ(ListLines(w), c.left);
    EXPECT_EQ(ReadFileBytes(file), Joined(c.file));
    EXPECT_EQ(w.Label2->text().toStdString(), c.records_read);
    EXPECT_FALSE(w.Import().CancelRequested());
    if (c.yes) {
      EXPECT_EQ(ButtonsOf(w), kLoaded);
      // Imported again, the file sends only what was left.
      sandbox_.ClearReceived();
      ImportFile(w, file);
      Click(w.btnProcess);
      EXPECT_THAT(SentCards(), ElementsAre("4444333322221038", "4444333322221046", "4444333322221053"));
    }
    Click(w.btnClose);
  }
}

// Escape closes the window as Close does, with a file loaded or not, but not while a run
// goes.
TEST_F(ImportWindow, EscapeClosesTheWindowWhenNoRunGoes) {
  QPointer<TfrmccImport> empty = &OpenImportWindow();
  QApplication::setActiveWindow(empty);
  ASSERT_TRUE(QTest::qWaitForWindowActive(empty));
  QTest::keyClick(empty, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(empty.isNull());

  QPointer<TfrmccImport> w = &OpenImportWindow();
  ImportFile(*w, WriteBatch(Records(3)));
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  AtEachReply([&](int) {
    QTest::keyClick(w->lbCCDataIn, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
  });
  Click(w->btnProcess);
  ASSERT_FALSE(w.isNull());
  EXPECT_EQ(SentCards().size(), 3u) << "the run went on to its end";
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(w->lbCCDataIn, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(ImportWindow, TheWindowRefusesToCloseDuringARun) {
  QPointer<TfrmccImport> w = &OpenImportWindow();
  ImportFile(*w, WriteBatch(Records(2)));
  bool closed = true;
  AtEachReply([&](int reply) {
    if (reply == 1) closed = w->close();
  });

  Click(w->btnProcess);

  EXPECT_FALSE(closed);
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(SentCards().size(), 2u);
  // Once the run has ended the window closes.
  EXPECT_TRUE(w->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// As for any request under way, the program closes once the run has ended, its import
// windows first.
TEST_F(ImportWindow, TheProgramClosedDuringARunClosesWhenTheRunHasEnded) {
  QPointer<TfrmccImport> w = &OpenImportWindow();
  ImportFile(*w, WriteBatch({Record(1), "Refund,,4444333322221020,123,2,2099,34.95,1002", Record(3)}));
  bool closed_at_once = true;
  AtEachReply([&](int reply) {
    if (reply == 1) closed_at_once = form().close();
  });

  Click(w->btnProcess);

  EXPECT_FALSE(closed_at_once);
  EXPECT_EQ(SentCards().size(), 2u);  // the run went on to its end
  EXPECT_FALSE(form().isVisible());
  EXPECT_THAT(Messages(dialogs_), ElementsAre("Your Invalid Charge Type transactions have been saved to:\r\n" +
                                              (folder_ / "batch.ccdata").string() + ".Errors"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// A stop signal (SIGTERM, SIGHUP) is a confirmed cancel, asked of no one: the record under
// way is finished, the records sent leave the list and the file, then the program closes.
TEST_F(ImportWindow, TheProgramAskedToStopDuringARunStopsItAfterTheRecordUnderWayThenCloses) {
  QPointer<TfrmccImport> w = &OpenImportWindow();
  const auto file = WriteBatch(Records(5));
  ImportFile(*w, file);
  AtEachReply([&](int reply) {
    if (reply == 2) form().CloseForStopSignal();
  });

  Click(w->btnProcess);

  EXPECT_THAT(dialogs_.Asked(Kind::YesNo), IsEmpty());
  EXPECT_EQ(SentCards().size(), 2u);
  EXPECT_EQ(ReadFileBytes(file), Joined({Record(3), Record(4), Record(5)}));
  EXPECT_FALSE(form().isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(ImportWindow, ATransportFailureMidRunShowsTheErrorAndTakesTheSentRecordsOutOfTheFile) {
  TfrmccImport& w = OpenImportWindow();
  const auto file = WriteBatch(Records(5));
  ImportFile(w, file);
  AtEachReply([&](int reply) {
    if (reply == 2) sandbox_.InjectFault({.drop_connection = true});  // the third reply
  });

  Click(w.btnProcess);

  EXPECT_THAT(
      Messages(dialogs_),
      ElementsAre(
          "Empty reply from server\r\n\r\nThe request had gone out when the connection failed: the gateway may have "
          "received it. Look for it in Open Batch before you send it again.\r\n\r\nThe run stopped at line 3, which "
          "stays in the list and in the imported file.\r\nThe 2 records handled before it were taken out of both, so "
          "that a re-import does not send them again."));
  EXPECT_EQ(dialogs_.Asked(Kind::Message).at(0).icon, ui::Dialogs::Icon::Critical);
  EXPECT_THAT(dialogs_.Asked(Kind::Message).at(0).details.toStdString(), ::testing::HasSubstr("\nOperation: PostXML"))
      << "where the failed call went, behind Show Details";
  EXPECT_THAT(ListLines(w), ElementsAre(Record(3), Record(4), Record(5)));
  EXPECT_EQ(ReadFileBytes(file), Joined({Record(3), Record(4), Record(5)}));
  EXPECT_EQ(ButtonsOf(w), kLoaded);
  EXPECT_FALSE(w.Import().Processing());
}

// A SOAP fault is a failed submission (the run core's tests hold it on both paths): the
// box says the fault's text, the records handled before it leave the list and the file,
// and the counts are those of the replies before it.
TEST_F(ImportWindow, ASoapFaultMidRunStopsTheRunAtItsRecord) {
  TfrmccImport& w = OpenImportWindow();
  const std::vector<std::string> lines = Records(5);
  const auto file = WriteBatch(lines);
  ImportFile(w, file);
  sandbox_.InjectFault({});
  sandbox_.InjectFault({});
  sandbox_.InjectFault({.soap_fault = "Gateway busy, try later"});

  Click(w.btnProcess);

  EXPECT_THAT(Messages(dialogs_),
              ElementsAre("Gateway busy, try later\r\n\r\nThe run stopped at line 3, which stays in the list and in "
                          "the imported file.\r\nThe gateway may have received it all the same: look for it in the "
                          "open batch before the file is run again.\r\nThe 2 records handled before it were taken out "
                          "of both, so that a re-import does not send them again."));
  const std::vector<std::string> left(lines.begin() + 2, lines.end());
  EXPECT_EQ(ListLines(w), left);
  EXPECT_EQ(ReadFileBytes(file), Joined(left));
  EXPECT_EQ(Panel(w, TfrmccImport::kAcceptedPanel), "2");
  EXPECT_EQ(Panel(w, TfrmccImport::kDeclinedPanel), "0");
  EXPECT_EQ(Panel(w, TfrmccImport::kRecordPanel), "2");
  EXPECT_EQ(ButtonsOf(w), kLoaded);
}

// --- Invalid charge types -----------------------------------------------------

TEST_F(ImportWindow, InvalidChargeTypesAreCountedNotSentAndSavedWhenTheWindowCloses) {
  QPointer<TfrmccImport> w = &OpenImportWindow();
  const std::string refund = "Refund,,4444333322221020,123,2,2099,34.95,1002,";
  const auto file = WriteBatch({Record(1), refund, Record(3)});
  ImportFile(*w, file);

  Click(w->btnProcess);

  EXPECT_THAT(SentCards(), ElementsAre("4444333322221012", "4444333322221038"));
  EXPECT_EQ(Panel(*w, TfrmccImport::kInvalidChargeTypePanel), "1");
  EXPECT_EQ(Panel(*w, TfrmccImport::kAcceptedPanel), "2");
  EXPECT_EQ(form().InvalidChargeTypeCount, 1);

  Click(w->btnClose);

  const std::string errors_file = file.string() + ".Errors";
  EXPECT_THAT(Messages(dialogs_),
              ElementsAre("Your Invalid Charge Type transactions have been saved to:\r\n" + errors_file));
  EXPECT_EQ(dialogs_.Asked(Kind::Message).at(0).icon, ui::Dialogs::Icon::Information);
  EXPECT_EQ(ReadFileBytes(errors_file), refund + "\r\n");  // as read, its trailing delimiter kept
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(ImportWindow, FlaggedLinesThatCannotBeSavedKeepTheWindowOpen) {
  QPointer<TfrmccImport> w = &OpenImportWindow();
  const auto file = WriteBatch({"Refund,,4444333322221012,123,1,2099,34.95,1001"});
  const std::filesystem::path errors_file = file.string() + ".Errors";
  std::filesystem::create_directory(errors_file);  // where the file must go
  ImportFile(*w, file);
  Click(w->btnProcess);
  const std::string cannot_save = "Cannot open file \"" + errors_file.string() + "\". It is not a regular file";

  EXPECT_FALSE(w->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(w.isNull());
  EXPECT_THAT(Messages(dialogs_), ElementsAre(cannot_save, cannot_save));  // at the run's end, at the close

  std::filesystem::remove(errors_file);
  EXPECT_TRUE(w->close());
  EXPECT_EQ(ReadFileBytes(errors_file), "Refund,,4444333322221012,123,1,2099,34.95,1001\r\n");
}

TEST_F(ImportWindow, ImportingAnotherFileSaysWhereTheFlaggedLinesOfTheFirstAre) {
  TfrmccImport& w = OpenImportWindow();
  const auto first = WriteBatch({"Balance,,4444333322221012,123,1,2099,34.95,1001"}, "first.ccdata");
  ImportFile(w, first);
  Click(w.btnProcess);
  ImportFile(w, WriteBatch(Records(1), "second.ccdata"));

  EXPECT_THAT(Messages(dialogs_), ElementsAre("Your Invalid Charge Type transactions have been saved to:\r\n" +
                                              first.string() + ".Errors"));
  EXPECT_THAT(w.Import().InvalidChargeTypeLines(), IsEmpty());
  Click(w.btnClose);
  EXPECT_EQ(Messages(dialogs_).size(), 1u);  // nothing flagged for the second file
}

// --- Several windows ----------------------------------------------------------

TEST_F(ImportWindow, SeveralWindowsShareTheMainWindowsCounts) {
  TfrmccImport& a = OpenImportWindow();
  TfrmccImport& b = OpenImportWindow();
  ImportFile(a, WriteBatch(Records(3), "a.ccdata"));
  ImportFile(b, WriteBatch({Record(4), Record(5)}, "b.ccdata"));
  // B runs while A waits between its first and second record.
  bool b_started = false;
  AtEachReply([&](int) {
    if (b_started) return;
    b_started = true;
    Click(b.btnProcess);
  });

  Click(a.btnProcess);

  EXPECT_EQ(SentCards().size(), 5u);
  EXPECT_EQ(Panel(b, TfrmccImport::kAcceptedPanel), "2");
  // B's run set the shared counts back to 0; A's two later records came on top.
  EXPECT_EQ(Panel(a, TfrmccImport::kAcceptedPanel), "4");
  EXPECT_EQ(form().AcceptedCount, 4);
  EXPECT_EQ(a.lbCCDataIn->model()->rowCount(), 0);
  EXPECT_EQ(b.lbCCDataIn->model()->rowCount(), 0);
}

}  // namespace
}  // namespace kavron::testing
