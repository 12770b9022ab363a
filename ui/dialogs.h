#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

namespace kavron::ui {

// Every modal question of the program goes through Dialogs: message boxes, file,
// font and print dialogs, and the program's own dialogs. The application installs
// QtDialogs; tests install ScriptedDialogs, which answers from a script and records
// what was asked.
class Dialogs {
 public:
  enum class Icon { Information, Warning, Critical };
  // The button that Enter presses when the box comes up.
  enum class Default { Yes, No };

  virtual ~Dialogs() = default;

  // A message box with a single OK button. A "\r\n" in text is a line break.
  virtual void Message(QWidget* parent, Icon icon, const QString& title, const QString& text) = 0;

  // The same box with details behind its "Show Details..." button (none when details
  // is empty). Dialogs that have no place for details show the box alone.
  virtual void DetailedMessage(QWidget* parent, Icon icon, const QString& title, const QString& text,
                               const QString& details);

  // A message box with Yes and No buttons; true for Yes. Escape answers No.
  virtual bool YesNo(QWidget* parent, Icon icon, const QString& title, const QString& text, Default default_button) = 0;

  // A message box with the buttons given (captions with their mnemonics), left to
  // right; Enter presses default_button, Escape and the title bar's close button
  // escape_button. The index of the button pressed.
  virtual int Choice(QWidget* parent, Icon icon, const QString& title, const QString& text, const QStringList& buttons,
                     int default_button, int escape_button) = 0;

  // A save dialog; the chosen file's full path, or nothing on Cancel. filter is in
  // the "Name|*.ext" form; default_suffix is added to a name typed without one.
  virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                              const QString& proposed_name, const QString& filter,
                                              const QString& default_suffix) = 0;

  // An open dialog; the chosen file's full path, or nothing on Cancel.
  virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                              const QString& filter) = 0;

  // A font dialog proposing initial; the chosen font, or nothing on Cancel.
  virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;

  // A print dialog on printer; true when the operator confirmed it (printer then
  // holds the choice).
  virtual bool Print(QWidget* parent, QPrinter& printer) = 0;

  // A dialog of the program's own, shown modally until the operator closes it; true
  // when it was accepted. The caller reads its controls afterwards. By default the
  // dialog runs as it is (what the desktop does).
  virtual bool Run(QDialog& dialog);

  // The installed implementation (QtDialogs unless a test installed another).
  static Dialogs& Current();
  // Installs dialogs (not owned); nullptr restores QtDialogs.
  static void Install(Dialogs* dialogs);
};

}  // namespace kavron::ui
