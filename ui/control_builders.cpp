#include "ui/control_builders.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "ui/combo_box.h"

namespace kavron::ui {

QLabel* Caption(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QLabel* NamedCaption(const char* name, const QString& text) {
  QLabel* label = Caption(text);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QLineEdit* MaskedEdit(const char* name) {
  auto* edit = Named<QLineEdit>(name);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

ComboBox* DropDown(const char* name, const QStringList& items) {
  auto* box = Named<ComboBox>(name);
  box->addItems(items);
  return box;
}

QAction* NamedAction(QMenu* menu, const char* name, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QStringList Items(std::span<const std::string_view> texts) {
  QStringList items;
  for (const std::string_view text : texts)
    items << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return items;
}

}  // namespace kavron::ui
