/*
 * Stands in for the program's dialogs and answers them from a queue the test fills beforehand. A
 * question first goes through Ask, which records it, and then, unless it is a plain message,
 * through Take, which removes the front answer if the kinds match. On a mismatch Take notes the
 * question as unexpected and returns a refusal, which the caller turns into its own form of
 * cancelling. Take marks the latest recorded question, so Ask must come before it.
 */
#include "tests/support/gui/scripted_dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace kavron::testing {
namespace {

const char* KindName(ScriptedDialogs::Kind kind) {
  switch (kind) {
    case ScriptedDialogs::Kind::Message:
      return "message box";
    case ScriptedDialogs::Kind::YesNo:
      return "Yes and No question";
    case ScriptedDialogs::Kind::Choice:
      return "question of several buttons";
    case ScriptedDialogs::Kind::SaveFile:
      return "save dialog";
    case ScriptedDialogs::Kind::OpenFile:
      return "open dialog";
    case ScriptedDialogs::Kind::Font:
      return "font dialog";
    case ScriptedDialogs::Kind::Print:
      return "print dialog";
    case ScriptedDialogs::Kind::Dialog:
      return "dialog";
  }
  return "dialog";
}

// Adds the suffix when the name has none of its own: "totals" with "txt" becomes "totals.txt",
// while "totals.csv" stays as typed.
QString WithDefaultSuffix(const QString& path, const QString& suffix) {
  if (suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + u'.' + suffix;
}

}  // namespace

// previous_ is set before the constructor's body runs, so it holds the dialogs in force before
// this object replaces them.
ScriptedDialogs::ScriptedDialogs() : previous_(ui::Dialogs::Current()) { ui::Dialogs::Install(this); }

// Nested instances must end in the reverse order of their creation, because each puts back the
// dialogs it found.
ScriptedDialogs::~ScriptedDialogs() { ui::Dialogs::Install(&previous_); }

void ScriptedDialogs::Add(Kind kind, bool accept, const QString& path, bool in_folder, const QFont& font) {
  Answer answer;
  answer.kind = kind;
  answer.accept = accept;
  answer.path = path;
  answer.in_folder = in_folder;
  answer.font = font;
  script_.push_back(answer);
}

void ScriptedDialogs::AnswerYes() { Add(Kind::YesNo, true); }
void ScriptedDialogs::AnswerNo() { Add(Kind::YesNo, false); }
void ScriptedDialogs::AnswerChoice(int button) {
  Add(Kind::Choice, true);
  // Add has no parameter for the button, so it is set on the answer just appended.
  script_.back().button = button;
}
void ScriptedDialogs::AnswerSave(const QString& path) { Add(Kind::SaveFile, true, path); }
void ScriptedDialogs::AcceptSaveIn(const QString& folder) { Add(Kind::SaveFile, true, folder, true); }
void ScriptedDialogs::CancelSave() { Add(Kind::SaveFile, false); }
void ScriptedDialogs::AnswerOpen(const QString& path) { Add(Kind::OpenFile, true, path); }
void ScriptedDialogs::CancelOpen() { Add(Kind::OpenFile, false); }
void ScriptedDialogs::AnswerFont(const QFont& font) { Add(Kind::Font, true, {}, false, font); }
void ScriptedDialogs::CancelFont() { Add(Kind::Font, false); }
void ScriptedDialogs::AcceptPrint() { Add(Kind::Print, true); }
void ScriptedDialogs::AcceptPrintToPdf(const QString& path) { Add(Kind::Print, true, path); }
void ScriptedDialogs::CancelPrint() { Add(Kind::Print, false); }

// operate must hold a callable, as Run calls it without a check.
void ScriptedDialogs::AnswerDialog(std::function<void(QDialog&)> operate) {
  Add(Kind::Dialog, true);
  script_.back().operate = std::move(operate);
}

std::vector<ScriptedDialogs::Question> ScriptedDialogs::Asked(Kind kind) const {
  std::vector<Question> asked;
  for (const Question& question : questions_) {
    if (question.kind == kind) asked.push_back(question);
  }
  return asked;
}

// The reference is good until the next question is recorded, since growing the vector may move its
// elements.
ScriptedDialogs::Question& ScriptedDialogs::Ask(Kind kind) {
  questions_.emplace_back();
  questions_.back().kind = kind;
  return questions_.back();
}

ScriptedDialogs::Answer ScriptedDialogs::Take(Kind kind) {
  // The answer at the front stays in the script on a mismatch, so one surprise question does not
  // use up the answer meant for a later one.
  if (script_.empty() || script_.front().kind != kind) {
    Question& question = questions_.back();
    question.unexpected = true;
    std::string text = std::string("unexpected ") + KindName(kind);
    if (!question.title.isEmpty()) text += " \"" + question.title.toStdString() + '"';
    text += script_.empty() ? std::string(" after the script's end")
                            : std::string(" where the script answers a ") + KindName(script_.front().kind);
    unexpected_.push_back(std::move(text));
    // A new Answer has accept false, which the callers read as No, cancel or the escape button.
    Answer cancel;
    cancel.kind = kind;
    return cancel;
  }
  Answer answer = script_.front();
  script_.pop_front();
  return answer;
}

void ScriptedDialogs::Message(QWidget* parent, Icon icon, const QString& title, const QString& text) {
  // Neither message function calls Take, so a message box may appear between two scripted
  // questions without disturbing their order.
  DetailedMessage(parent, icon, title, text, {});
}

void ScriptedDialogs::DetailedMessage(QWidget*, Icon icon, const QString& title, const QString& text,
                                      const QString& details) {
  Question& question = Ask(Kind::Message);
  question.icon = icon;
  question.title = title;
  question.text = text;
  question.details = details;
}

bool ScriptedDialogs::YesNo(QWidget*, Icon icon, const QString& title, const QString& text, Default default_button) {
  Question& question = Ask(Kind::YesNo);
  question.icon = icon;
  question.yes_no_default = default_button;
  question.title = title;
  question.text = text;
  return Take(Kind::YesNo).accept;
}

int ScriptedDialogs::Choice(QWidget*, Icon icon, const QString& title, const QString& text, const QStringList& buttons,
                            int default_button, int escape_button) {
  Question& question = Ask(Kind::Choice);
  question.icon = icon;
  question.title = title;
  question.text = text;
  question.buttons = buttons;
  question.default_button = default_button;
  const Answer answer = Take(Kind::Choice);
  return answer.accept ? answer.button : escape_button;
}

std::optional<QString> ScriptedDialogs::SaveFileName(QWidget*, const QString& title, const QString& folder,
                                                     const QString& proposed_name, const QString& filter,
                                                     const QString& default_suffix) {
  Question& question = Ask(Kind::SaveFile);
  question.title = title;
  question.folder = folder;
  question.proposed_name = proposed_name;
  question.filter = filter;
  question.default_suffix = default_suffix;
  const Answer answer = Take(Kind::SaveFile);
  if (!answer.accept) return std::nullopt;
  // With AcceptSaveIn the path is a folder: "/tmp" and a proposed "a.csv" give "/tmp/a.csv".
  // Otherwise the scripted path is taken as the whole file name.
  const QString typed = answer.in_folder ? QDir(answer.path).filePath(proposed_name) : answer.path;
  return WithDefaultSuffix(typed, default_suffix);
}

std::optional<QString> ScriptedDialogs::OpenFileName(QWidget*, const QString& title, const QString& folder,
                                                     const QString& filter) {
  Question& question = Ask(Kind::OpenFile);
  question.title = title;
  question.folder = folder;
  question.filter = filter;
  const Answer answer = Take(Kind::OpenFile);
  if (!answer.accept) return std::nullopt;
  return answer.path;
}

std::optional<QFont> ScriptedDialogs::ChooseFont(QWidget*, const QFont& initial) {
  Ask(Kind::Font).font = initial;
  const Answer answer = Take(Kind::Font);
  if (!answer.accept) return std::nullopt;
  return answer.font;
}

bool ScriptedDialogs::Print(QWidget*, QPrinter& printer) {
  Ask(Kind::Print);
  const Answer answer = Take(Kind::Print);
  // An empty path is how AcceptPrint differs from AcceptPrintToPdf: the printer then keeps the
  // output the program gave it.
  if (answer.accept && !answer.path.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer.path);
  }
  return answer.accept;
}

bool ScriptedDialogs::Run(QDialog& dialog) {
  // The index of the question about to be recorded. It stays right when operate triggers more
  // questions, whereas a reference could dangle and back() would name a later one.
  const std::size_t asked = questions_.size();
  Ask(Kind::Dialog).title = dialog.windowTitle();
  const Answer answer = Take(Kind::Dialog);
  // A refused dialog is never shown, and its result is left untouched.
  if (!answer.accept) return false;
  // Clears a result left from an earlier run, so a dialog object used again does not count as
  // accepted unless it is accepted this time.
  dialog.setResult(QDialog::Rejected);
  // show() returns at once, unlike exec(), so operate can work on the visible dialog in the same
  // call.
  dialog.show();
  answer.operate(dialog);
  // A dialog that was accepted or rejected has hidden itself, so one still visible was not
  // finished by operate. It is closed here to keep it from staying open into the rest of the test.
  if (dialog.isVisible()) {
    dialog.reject();
    // operate may have led to further questions: mark this one.
    questions_[asked].unexpected = true;
    unexpected_.push_back("dialog \"" + dialog.windowTitle().toStdString() + "\" left open by the script");
    return false;
  }
  return dialog.result() == QDialog::Accepted;
}

}  // namespace kavron::testing
