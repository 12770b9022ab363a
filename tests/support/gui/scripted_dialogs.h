#pragma once

#include <QFont>
#include <QString>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs.h"

namespace kavron::testing {

// Dialogs for tests: installs itself for its lifetime (the previous dialogs come back
// when it ends), records every question the program asks and answers from a script the
// test fills beforehand. Message boxes need no script (their only answer is OK). A Yes
// and No question, file, font, print or own dialog that does not meet an answer of its
// kind as the next one of the script is recorded as unexpected and cancelled (a question
// answered No), so a test never blocks; check Unexpected() to fail on it.
//
//   ScriptedDialogs dialogs;
//   dialogs.AcceptSaveIn(folder);                  // the proposed name in folder
//   QTest::mouseClick(save_button, Qt::LeftButton);
//   EXPECT_THAT(dialogs.Unexpected(), testing::IsEmpty());
//   EXPECT_EQ(dialogs.Asked(ScriptedDialogs::Kind::SaveFile).at(0).proposed_name, ...);
class ScriptedDialogs final : public ui::Dialogs {
 public:
  enum class Kind { Message, YesNo, Choice, SaveFile, OpenFile, Font, Print, Dialog };

  // One question the program asked, with what it showed.
  struct Question {
    Kind kind = Kind::Message;
    Icon icon = Icon::Information;          // Message, YesNo, Choice
    QString title;                          // Message, YesNo, Choice, SaveFile, OpenFile, Dialog
    QString text;                           // Message, YesNo, Choice
    QStringList buttons;                    // Choice: the captions, left to right
    int default_button = -1;                // Choice
    Default yes_no_default = Default::Yes;  // YesNo: the button Enter presses
    QString details;                        // Message: behind "Show Details..."
    QString folder;                         // SaveFile, OpenFile
    QString proposed_name;                  // SaveFile
    QString filter;                         // SaveFile, OpenFile ("Name|*.ext" form)
    QString default_suffix;                 // SaveFile
    QFont font;                             // Font: the first proposal
    bool unexpected = false;                // the script held no fitting answer: it was cancelled
  };

  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // The script, answered in the order given.
  // Yes and No question: the button pressed.
  void AnswerYes();
  void AnswerNo();
  // A question of several buttons: the one pressed, counted from 0 (an unexpected one
  // is answered with its escape button).
  void AnswerChoice(int button);
  // Save dialog: the file typed (the default suffix is added when it has none).
  void AnswerSave(const QString& path);
  // Save dialog: the proposed name kept, in folder.
  void AcceptSaveIn(const QString& folder);
  void CancelSave();
  void AnswerOpen(const QString& path);
  void CancelOpen();
  void AnswerFont(const QFont& font);
  void CancelFont();
  // Print dialog confirmed with the printer as the program set it up.
  void AcceptPrint();
  // Print dialog confirmed with output to a PDF file.
  void AcceptPrintToPdf(const QString& path);
  void CancelPrint();
  // The program's own dialog: shown (not modally), operate acts on it as the operator
  // would (ticks boxes, types, presses one of its buttons), and the dialog answers what
  // that left. A dialog that operate leaves open is closed, rejected and counted as
  // unexpected.
  void AnswerDialog(std::function<void(QDialog&)> operate);

  const std::vector<Question>& Questions() const { return questions_; }
  std::vector<Question> Asked(Kind kind) const;
  // Each unexpected question, described; empty when the program asked only what the
  // script answered.
  const std::vector<std::string>& Unexpected() const { return unexpected_; }
  // Answers of the script that no question has used yet.
  std::size_t UnusedAnswers() const { return script_.size(); }

  void Message(QWidget* parent, Icon icon, const QString& title, const QString& text) override;
  void DetailedMessage(QWidget* parent, Icon icon, const QString& title, const QString& text,
                       const QString& details) override;
  bool YesNo(QWidget* parent, Icon icon, const QString& title, const QString& text, Default default_button) override;
  int Choice(QWidget* parent, Icon icon, const QString& title, const QString& text, const QStringList& buttons,
             int default_button, int escape_button) override;
  std::optional<QString> SaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& proposed_name, const QString& filter,
                                      const QString& default_suffix) override;
  std::optional<QString> OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& filter) override;
  std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
  bool Print(QWidget* parent, QPrinter& printer) override;
  bool Run(QDialog& dialog) override;

 private:
  struct Answer {
    Kind kind = Kind::Message;
    bool accept = false;
    QString path;            // file chosen, folder of the proposed name, or PDF output
    bool in_folder = false;  // path is the folder of the proposed name
    QFont font;
    int button = -1;                        // Choice
    std::function<void(QDialog&)> operate;  // Dialog
  };

  void Add(Kind kind, bool accept, const QString& path = {}, bool in_folder = false, const QFont& font = {});
  // Records a new question of kind.
  Question& Ask(Kind kind);
  // The next answer when it is of kind (taken off the script); otherwise the question
  // is marked unexpected and a cancelling answer is returned.
  Answer Take(Kind kind);

  ui::Dialogs& previous_;
  std::deque<Answer> script_;
  std::vector<Question> questions_;
  std::vector<std::string> unexpected_;
};

}  // namespace kavron::testing
