// The file filter conversion of the real dialogs and the scripted dialogs the GUI tests use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include "tests/support/gui/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "ui/file_filter.h"

namespace kavron::ui {
namespace {

using kavron::testing::ScriptedDialogs;
using Kind = ScriptedDialogs::Kind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Bars separate names from patterns in the input; in the output, ";;" separates the entries and
// blanks the patterns. A name that already ends in its full pattern list is kept as it is: "Test
// files (*.ccdata)|*.ccdata;" becomes "Test files (*.ccdata)", and the semicolon at its end adds
// no empty pattern.
TEST(ToQtFilter, ConvertsNamePatternPairs) {
  const struct {
    const char* filter;
    const char* expected;
  } cases[] = {
      {"Rich Text|*.rtf", "Rich Text (*.rtf)"},
      {"Batch files|*.ccdata|All files|*.*", "Batch files (*.ccdata);;All files (*.*)"},
      {"Text|*.txt;*.log", "Text (*.txt *.log)"},
      {"Test files (*.ccdata)|*.ccdata;|All Files|*.*", "Test files (*.ccdata);;All Files (*.*)"},
      {"Text (*.txt)|*.txt;*.log", "Text (*.txt) (*.txt *.log)"},  // shows fewer patterns than it has
      {"Dangling", ""},                                            // a name without patterns offers nothing
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(ToQtFilter(QString::fromUtf8(c.filter)).toStdString(), c.expected);
  }
}

// Takes the converted form that ToQtFilter gives, not the bar form. Of several patterns the first
// decides, so "(*.txt *.log)" gives "txt", while the wildcards "*.*" and "*" give no suffix to
// append.
TEST(FilterSuffix, IsTheFirstPatternsSuffix) {
  const struct {
    const char* qt_filter;
    const char* expected;
  } cases[] = {
      {"Rich Text (*.rtf)", "rtf"},  {"Test files (*.ccdata)", "ccdata"},
      {"Text (*.txt *.log)", "txt"}, {"All Files (*.*)", ""},
      {"Anything (*)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.qt_filter);
    EXPECT_EQ(FilterSuffix(QString::fromUtf8(c.qt_filter)).toStdString(), c.expected);
  }
}

// The desktop's save dialog: a bare name typed gets the suffix of the file type chosen,
// the default one's until another is chosen.
TEST(Dialogs, TheDesktopsSaveDialogGivesABareNameTheSuffixOfTheTypeChosen) {
  for (const int type : {0, 1}) {
    SCOPED_TRACE(type);
    testing::TempFolder folder;
    // The timer has to be set before SaveFileName, which does not return until the dialog is
    // answered. It fires inside the dialog's own event loop, when the dialog is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // These are the object names Qt gives the widgets of its own file dialog. A native platform
      // dialog has no such children, so the test depends on Qt's dialog being the one shown.
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(types, nullptr);
      ASSERT_NE(name, nullptr);
      if (type == 1) QTest::keyClick(types, Qt::Key_Down);  // as the operator picks the next type
      QTest::keyClicks(name, "mylog");
      QTest::keyClick(name, Qt::Key_Return);
    });
    // The default suffix passed is "txt" for both types, so "mylog.rtf" for type 1 shows that the
    // type chosen in the dialog overrides the argument.
    const std::optional<QString> file = Dialogs::Current().SaveFileName(
        nullptr, "Save", QString::fromStdString(folder.Path().native()), "", "Plain Text|*.txt|Rich Text|*.rtf", "txt");
    // A cancelled dialog yields an empty path here, which fails the comparison instead of reading
    // an empty optional.
    EXPECT_EQ(file.value_or("").toStdString(), (folder / (type == 1 ? "mylog.rtf" : "mylog.txt")).native());
  }
}

// Each scripted object puts back the dialogs it found installed, so nested ones must end in the
// reverse order of their creation, as these scopes make them do.
TEST(ScriptedDialogs, InstallsItselfForItsLifetime) {
  Dialogs* const before = &Dialogs::Current();
  {
    ScriptedDialogs dialogs;
    EXPECT_EQ(&Dialogs::Current(), &dialogs);
    {
      ScriptedDialogs inner;
      EXPECT_EQ(&Dialogs::Current(), &inner);
    }
    EXPECT_EQ(&Dialogs::Current(), &dialogs);
  }
  EXPECT_EQ(&Dialogs::Current(), before);
}

// Answers of all kinds wait in one queue and are used in the order of the calls, so the calls
// below must follow the order of the script above.
TEST(ScriptedDialogs, AnswersInScriptOrderAndRecordsTheQuestions) {
  ScriptedDialogs dialogs;
  dialogs.AcceptSaveIn("/tmp/out");
  dialogs.AnswerSave("/tmp/typed");
  dialogs.AnswerSave("/tmp/typed.txt");
  dialogs.CancelSave();
  dialogs.AnswerOpen("/tmp/in.ccdata");
  dialogs.AnswerFont(QFont("Serif", 12));
  dialogs.CancelFont();

  // AcceptSaveIn keeps the proposed name and supplies folder and suffix: "/tmp/out", "Name1" and
  // "rtf" make "/tmp/out/Name1.rtf".
  EXPECT_EQ(dialogs.SaveFileName(nullptr, "Save", "/tmp", "Name1", "Rich Text|*.rtf", "rtf"),
            QString("/tmp/out/Name1.rtf"));
  // A typed path without a suffix gets the default one, as "/tmp/typed" becomes "/tmp/typed.rtf";
  // on the next line "/tmp/typed.txt" keeps its own although "rtf" is the default.
  EXPECT_EQ(dialogs.SaveFileName(nullptr, "Save", "/tmp", "Name2", "", "rtf"), QString("/tmp/typed.rtf"));
  EXPECT_EQ(dialogs.SaveFileName(nullptr, "Save", "/tmp", "Name3", "", "rtf"), QString("/tmp/typed.txt"));
  EXPECT_EQ(dialogs.SaveFileName(nullptr, "Save", "/tmp", "Name4", "", "rtf"), std::nullopt);
  EXPECT_EQ(dialogs.OpenFileName(nullptr, "Open", "/data", "Batch|*.ccdata"), QString("/tmp/in.ccdata"));
  EXPECT_EQ(dialogs.ChooseFont(nullptr, QFont("Sans", 8)), QFont("Serif", 12));
  EXPECT_EQ(dialogs.ChooseFont(nullptr, QFont("Sans", 9)), std::nullopt);
  // A message needs no scripted answer, but it is recorded as a question all the same.
  dialogs.Message(nullptr, Dialogs::Icon::Critical, "Title", "Text");

  EXPECT_THAT(dialogs.Unexpected(), IsEmpty());
  EXPECT_EQ(dialogs.UnusedAnswers(), 0u);
  // Four save dialogs, one open dialog, two font dialogs and one message make eight.
  ASSERT_EQ(dialogs.Questions().size(), 8u);
  const auto saves = dialogs.Asked(Kind::SaveFile);
  ASSERT_EQ(saves.size(), 4u);
  EXPECT_EQ(saves[0].title, "Save");
  EXPECT_EQ(saves[0].folder, "/tmp");
  EXPECT_EQ(saves[0].proposed_name, "Name1");
  EXPECT_EQ(saves[0].filter, "Rich Text|*.rtf");
  EXPECT_EQ(saves[0].default_suffix, "rtf");
  EXPECT_EQ(dialogs.Asked(Kind::OpenFile).at(0).filter, "Batch|*.ccdata");
  // The record holds the font the caller offered, not the answer, and a cancelled question is
  // recorded too.
  EXPECT_EQ(dialogs.Asked(Kind::Font).at(1).font, QFont("Sans", 9));
  const auto messages = dialogs.Asked(Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].icon, Dialogs::Icon::Critical);
  EXPECT_EQ(messages[0].title, "Title");
  EXPECT_EQ(messages[0].text, "Text");
}

// Each answer gets a fresh printer, so the PDF file name set on the first cannot carry over into
// the check of the second.
TEST(ScriptedDialogs, PrintAnswersSetThePrinter) {
  ScriptedDialogs dialogs;
  dialogs.AcceptPrintToPdf("/tmp/log.pdf");
  dialogs.AcceptPrint();
  dialogs.CancelPrint();
  QPrinter to_pdf;
  EXPECT_TRUE(dialogs.Print(nullptr, to_pdf));
  EXPECT_EQ(to_pdf.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(to_pdf.outputFileName(), "/tmp/log.pdf");
  QPrinter as_set_up;
  EXPECT_TRUE(dialogs.Print(nullptr, as_set_up));
  EXPECT_EQ(as_set_up.outputFileName(), "");
  QPrinter cancelled;
  EXPECT_FALSE(dialogs.Print(nullptr, cancelled));
  EXPECT_THAT(dialogs.Unexpected(), IsEmpty());
}

// The save dialog meets a print answer, is cancelled and leaves that answer in the queue. The
// print dialog then uses it as an expected cancel, and the font dialog finds the script at its
// end.
TEST(ScriptedDialogs, AQuestionTheScriptDoesNotAnswerIsCancelledAndReported) {
  ScriptedDialogs dialogs;
  dialogs.CancelPrint();
  EXPECT_EQ(dialogs.SaveFileName(nullptr, "Save XML  Log", "/tmp", "n", "", ""), std::nullopt);
  QPrinter printer;
  EXPECT_FALSE(dialogs.Print(nullptr, printer));
  EXPECT_EQ(dialogs.ChooseFont(nullptr, QFont()), std::nullopt);
  EXPECT_THAT(dialogs.Unexpected(),
              ElementsAre("unexpected save dialog \"Save XML  Log\" where the script answers a print dialog",
                          "unexpected font dialog after the script's end"));
  EXPECT_TRUE(dialogs.Questions()[0].unexpected);
  EXPECT_FALSE(dialogs.Questions()[1].unexpected);
}

// A dialog of two buttons, OK accepting it and Cancel rejecting it.
class TwoButtonDialog : public QDialog {
 public:
  TwoButtonDialog() {
    setWindowTitle("Own");
    ok = new QPushButton("OK", this);
    cancel = new QPushButton("Cancel", this);
    // There is no layout, so both buttons start in the dialog's top left corner; the move keeps
    // Cancel from lying over OK.
    cancel->move(0, 40);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }
  // The dialog is the parent of both buttons and deletes them, so these pointers are valid only as
  // long as it lives.
  QPushButton* ok;
  QPushButton* cancel;
};

TEST(ScriptedDialogs, AnOwnDialogAnswersWhatTheScriptDidToIt) {
  ScriptedDialogs dialogs;
  // The step runs while the dialog is shown. The cast to TwoButtonDialog holds because no other
  // dialog is passed to Run in this test.
  dialogs.AnswerDialog([](QDialog& dialog) {
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(static_cast<TwoButtonDialog&>(dialog).ok, Qt::LeftButton);
  });
  dialogs.AnswerDialog(
      [](QDialog& dialog) { QTest::mouseClick(static_cast<TwoButtonDialog&>(dialog).cancel, Qt::LeftButton); });
  dialogs.AnswerDialog([](QDialog&) {});  // left open
  TwoButtonDialog dialog;
  // One dialog object serves all four runs: accepted, rejected, left open by its step, and run
  // after the script's end. It must be hidden again after each run.
  EXPECT_TRUE(dialogs.Run(dialog));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialogs.Run(dialog));
  EXPECT_FALSE(dialogs.Run(dialog));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialogs.Run(dialog));  // after the script's end: not shown at all
  EXPECT_THAT(dialogs.Unexpected(), ElementsAre("dialog \"Own\" left open by the script",
                                                "unexpected dialog \"Own\" after the script's end"));
  ASSERT_EQ(dialogs.Asked(Kind::Dialog).size(), 4u);
  EXPECT_EQ(dialogs.Asked(Kind::Dialog)[0].title, "Own");
  // Index 1 is the run the script rejected, which counts as answered; index 2 is the one its step
  // left open, which counts as unexpected.
  EXPECT_FALSE(dialogs.Questions()[1].unexpected);
  EXPECT_TRUE(dialogs.Questions()[2].unexpected);
}

TEST(Dialogs, TheDesktopRunsAnOwnDialogModallyUntilItIsAnswered) {
  // No scripted dialogs: the dialog's own event loop runs until its button is pressed.
  TwoButtonDialog dialog;
  bool was_modal = false;
  QTimer::singleShot(0, &dialog, [&] {
    // Read while the dialog runs, since a modality set just for the run would be gone once Run
    // returns.
    was_modal = dialog.isModal() || dialog.windowModality() != Qt::NonModal;
    dialog.ok->click();
  });
  EXPECT_TRUE(Dialogs::Current().Run(dialog));
  EXPECT_TRUE(was_modal);
}

// The desktop's message box: the text as given, the details behind its "Show
// Details..." button; a box without details has no such button.
TEST(Dialogs, TheDesktopsMessageBoxKeepsTheDetailsBehindShowDetails) {
  for (const QString& details : {QString("URL: http://127.0.0.1:9/x\nPath: raw"), QString()}) {
    SCOPED_TRACE(details.toStdString());
    // The box is looked at from inside its own event loop, so its texts are copied out here and
    // compared after the call has returned.
    QString text, detailed;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      detailed = box->detailedText();
      // The label includes the ampersand that marks the shortcut letter, so the comparison below
      // must spell it "Show &Details...".
      for (const QAbstractButton* button : box->findChildren<QAbstractButton*>()) buttons << button->text();
      box->accept();
    });
    Dialogs::Current().DetailedMessage(nullptr, Dialogs::Icon::Critical, "Kavron", "Couldn't connect to server",
                                       details);
    EXPECT_EQ(text, "Couldn't connect to server");
    EXPECT_EQ(detailed, details);
    EXPECT_EQ(buttons.contains("Show &Details..."), !details.isEmpty()) << buttons.join(", ").toStdString();
  }
}

// The desktop's Yes and No box: Enter presses the default button the caller names, and
// Escape answers No whatever the default.
TEST(Dialogs, TheDesktopsYesNoBoxHasTheDefaultButtonAskedFor) {
  // Escape is tried with Yes as the default, because with No as the default it could not be told
  // from Enter.
  const struct {
    Dialogs::Default default_button;
    Qt::Key key;
    bool answer;
  } cases[] = {
      {Dialogs::Default::No, Qt::Key_Return, false},
      {Dialogs::Default::Yes, Qt::Key_Return, true},
      {Dialogs::Default::Yes, Qt::Key_Escape, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key == Qt::Key_Return ? "Enter" : "Escape");
    QString default_text;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // The default button is read before the key press, which closes the box. Without a default
      // button the text stays empty and the label check fails without a null pointer being
      // followed.
      default_text = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
      QTest::keyClick(box, c.key);
    });
    EXPECT_EQ(Dialogs::Current().YesNo(nullptr, Dialogs::Icon::Warning, "Credit", "Send a Credit?", c.default_button),
              c.answer);
    EXPECT_EQ(default_text, c.default_button == Dialogs::Default::No ? "&No" : "&Yes");
  }
}

// Alt+D shows the details and hides them again; shown, the box is wide enough for the
// longest details line, a URL, to stand on one line.
TEST(Dialogs, TheDetailsOpenWithAltDAndKeepAUrlOnOneLine) {
  const QString url = "URL: https://gateway-sandbox.example.org:65535/wswebservices/transact.asmx";
  const QString details =
      url + "\nPath: raw (\"Use HTTPRIO\" clear), the SOAP envelope posted as text\nOperation: PostXML";
  // Collects the button labels twice, once with the details shown and once with them hidden again,
  // so at the end it must contain both the "Hide" and the "Show" label.
  QStringList labels;
  int url_lines = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* text = box->findChild<QTextEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->isVisible());
    // Qt delivers shortcuts to the active window, so the box must be active before Alt+D is sent.
    QApplication::setActiveWindow(box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);  // the button is pressed a moment later
    EXPECT_TRUE(QTest::qWaitFor([text] { return text->isVisible(); }, 1000));
    for (const QAbstractButton* button : box->buttons()) labels << button->text();
    // The first block is the text up to the first line break, the URL. Its layout counts the lines
    // it is wrapped into, so 1 means it was not broken; it is read while the details are visible
    // and laid out.
    const QTextBlock first = text->document()->firstBlock();
    ASSERT_EQ(first.text(), url);
    url_lines = first.layout()->lineCount();
    QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([text] { return !text->isVisible(); }, 1000));
    for (const QAbstractButton* button : box->buttons()) labels << button->text();
    // Ends the box's event loop, which lets DetailedMessage return and the checks after it run.
    box->accept();
  });
  Dialogs::Current().DetailedMessage(nullptr, Dialogs::Icon::Critical, "Kavron", "Couldn't connect to server", details);
  EXPECT_TRUE(labels.contains("Hide &Details...")) << labels.join(", ").toStdString();
  EXPECT_TRUE(labels.contains("Show &Details...")) << labels.join(", ").toStdString();
  EXPECT_EQ(url_lines, 1);
}

}  // namespace
}  // namespace kavron::ui
