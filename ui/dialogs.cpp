#include "ui/dialogs.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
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
  return QMessageBox::NoIcon;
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
    QMessageBox box(BoxIcon(icon), title, ShownText(text), QMessageBox::Ok, parent);
    box.setDetailedText(details);
    box.exec();
  }

  bool YesNo(QWidget* parent, Icon icon, const QString& title, const QString& text) override {
    QMessageBox box(BoxIcon(icon), title, ShownText(text), QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
  }

  int Choice(QWidget* parent, Icon icon, const QString& title, const QString& text, const QStringList& buttons,
             int default_button, int escape_button) override {
    QMessageBox box(BoxIcon(icon), title, ShownText(text), QMessageBox::NoButton, parent);
    std::vector<QPushButton*> added;
    for (const QString& caption : buttons) added.push_back(box.addButton(caption, QMessageBox::ActionRole));
    box.setDefaultButton(added.at(static_cast<std::size_t>(default_button)));
    box.setEscapeButton(added.at(static_cast<std::size_t>(escape_button)));
    box.exec();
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
    if (!ok) return std::nullopt;
    return font;
  }

  bool Print(QWidget* parent, QPrinter& printer) override {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  }

 private:
  static std::optional<QString> ChosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
  }
};

Dialogs* installed = nullptr;

}  // namespace

void Dialogs::DetailedMessage(QWidget* parent, Icon icon, const QString& title, const QString& text, const QString&) {
  Message(parent, icon, title, text);
}

bool Dialogs::Run(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

Dialogs& Dialogs::Current() {
  static QtDialogs qt_dialogs;
  return installed != nullptr ? *installed : qt_dialogs;
}

void Dialogs::Install(Dialogs* dialogs) { installed = dialogs; }

}  // namespace kavron::ui
