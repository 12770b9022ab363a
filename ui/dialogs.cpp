/*
 * Shows the program's modal questions with Qt's dialogs and decides which implementation answers
 * them. Callers go through Dialogs::Current(), which returns the object given to Install() or,
 * without one, a single QtDialogs made on first use. Each QtDialogs call blocks in a nested event
 * loop until the operator answers, then turns the outcome into a bool, an index or an optional.
 * The message boxes share BoxIcon() and ShownText(), and the file dialogs share ChosenFile().
 */
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpacerItem>
#include <QTranslator>
#include <algorithm>
#include <vector>

#include "ui/file_filter.h"

namespace kavron::ui {
namespace {

QMessageBox::Icon BoxIcon(Dialogs::Icon icon) {
  switch (icon) {
    case Dialogs::Icon::Information:
      return QMessageBox::Information;
    case Dialogs::Icon::Warning:
      return QMessageBox::Warning;
    case Dialogs::Icon::Critical:
      return QMessageBox::Critical;
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn of
  // an enumerator without a case.
  return QMessageBox::NoIcon;
}

// The message box's button that shows and hides the details, with a mnemonic (Alt+D),
// which the box's own texts lack.
class DetailsButtonTexts final : public QTranslator {
 public:
  using QTranslator::QTranslator;

  // Qt asks the translator installed last first and takes the first answer that is not null. For
  // other texts the base class, with no catalogue loaded, answers null and the search goes on.
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    if (qstrcmp(context, "QMessageBox") == 0) {
      if (qstrcmp(source, "Show Details...") == 0) return QStringLiteral("Show &Details...");
      if (qstrcmp(source, "Hide Details...") == 0) return QStringLiteral("Hide &Details...");
    }
    return QTranslator::translate(context, source, disambiguation, n);
  }

  // With no catalogue loaded the base class would report an empty translator, for which
  // installTranslator() returns false and announces no language change.
  bool isEmpty() const override { return false; }
};

void GiveTheDetailsButtonAMnemonic() {
  // The static's initializer runs once, so later boxes add no second translator. qApp owns the
  // translator and must exist by the first call.
  static const bool installed = QCoreApplication::installTranslator(new DetailsButtonTexts(qApp));
  static_cast<void>(installed);
}

// The box as wide as the longest line of its details needs (up to what the desktop
// allows a message box), so that a URL there stays on one line.
void FitDetails(QMessageBox& box, const QString& details) {
  const QFontMetrics metrics(box.font());
  int widest = 0;
  for (const QString& line : details.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  // The details' frame, margins and scroll bar.
  constexpr int kDetailsChrome = 48;
  auto* layout = qobject_cast<QGridLayout*>(box.layout());
  if (layout == nullptr) return;
  // A row of no height below the others, across every column, whose minimum width widens the whole
  // box: a longest line of 500 pixels makes it 548 wide.
  layout->addItem(new QSpacerItem(widest + kDetailsChrome, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  layout->rowCount(), 0, 1, layout->columnCount());
}

// The program's message texts break lines with CR LF; a label breaks them at LF.
QString ShownText(const QString& text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The real dialogs of the desktop.
class QtDialogs final : public Dialogs {
 public:
  void Message(QWidget* parent, Icon icon, const QString& title, const QString& text) override {
    DetailedMessage(parent, icon, title, text, {});
  }

  void DetailedMessage(QWidget* parent, Icon icon, const QString& title, const QString& text,
                       const QString& details) override {
    // Before the box creates its details button, whose text is looked up at that moment.
    GiveTheDetailsButtonAMnemonic();
    QMessageBox box(BoxIcon(icon), title, ShownText(text), QMessageBox::Ok, parent);
    box.setDetailedText(details);
    // After setDetailedText(), which lays the box out anew and would discard a spacer added
    // earlier.
    if (!details.isEmpty()) FitDetails(box, details);
    box.exec();
  }

  bool YesNo(QWidget* parent, Icon icon, const QString& title, const QString& text, Default default_button) override {
    QMessageBox box(BoxIcon(icon), title, ShownText(text), QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(default_button == Default::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }

  int Choice(QWidget* parent, Icon icon, const QString& title, const QString& text, const QStringList& buttons,
             int default_button, int escape_button) override {
    QMessageBox box(BoxIcon(icon), title, ShownText(text), QMessageBox::NoButton, parent);
    // In the order of the captions, so a button's position here is the index returned; the box
    // owns the buttons.
    std::vector<QPushButton*> added;
    for (const QString& caption : buttons) added.push_back(box.addButton(caption, QMessageBox::ActionRole));
    // at() throws for an index outside buttons, and a negative one becomes a huge std::size_t and
    // throws too, so buttons must not be empty.
    box.setDefaultButton(added.at(static_cast<std::size_t>(default_button)));
    box.setEscapeButton(added.at(static_cast<std::size_t>(escape_button)));
    box.exec();
    // The answer is looked up by the button clicked, since exec() gives no usable index for custom
    // buttons: the second of three yields 1. Without a match the result is escape_button.
    const auto pressed = std::find(added.begin(), added.end(), box.clickedButton());
    return pressed == added.end() ? escape_button : static_cast<int>(pressed - added.begin());
  }

  std::optional<QString> SaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& proposed_name, const QString& filter,
                                      const QString& default_suffix) override {
    QFileDialog dialog(parent, title, folder, ToQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // An existing file is replaced without a question, as the program's save dialogs do.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(default_suffix);
    // A bare name gets the suffix of the file type chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
      // Choosing "Rich Text (*.rtf)" makes the suffix rtf; "All Files (*.*)" yields "" and the
      // suffix set before stays.
      if (const QString suffix = FilterSuffix(chosen); !suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    });
    if (!proposed_name.isEmpty()) dialog.selectFile(proposed_name);
    return ChosenFile(dialog);
  }

  std::optional<QString> OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& filter) override {
    QFileDialog dialog(parent, title, folder, ToQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return ChosenFile(dialog);
  }

  std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    // On Cancel getFont() returns initial, so only ok tells a cancel from a choice of the same
    // font.
    if (!ok) return std::nullopt;
    return font;
  }

  bool Print(QWidget* parent, QPrinter& printer) override {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  }

 private:
  // Accepting with nothing selected counts as Cancel, which also keeps constFirst() off an empty
  // list.
  static std::optional<QString> ChosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
  }
};

// Null stands for QtDialogs. Whoever installs an object keeps it alive until another, or null,
// replaces it.
Dialogs* installed = nullptr;

}  // namespace

// Relies on Message() not calling back here: QtDialogs::Message() forwards to DetailedMessage(),
// so without its own override the two would recurse without end.
void Dialogs::DetailedMessage(QWidget* parent, Icon icon, const QString& title, const QString& text, const QString&) {
  Message(parent, icon, title, text);
}

bool Dialogs::Run(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

Dialogs& Dialogs::Current() {
  static QtDialogs qt_dialogs;
  // Decided at each call, so Install() takes effect from the next question on; a reference
  // obtained earlier still names the former object.
  return installed != nullptr ? *installed : qt_dialogs;
}

void Dialogs::Install(Dialogs* dialogs) { installed = dialogs; }

}  // namespace kavron::ui
