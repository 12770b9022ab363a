/*
 * Creates and configures single controls for the windows. The widgets are made without a parent,
 * so the caller has to place them in a layout or window that takes them over.
 */
#include "ui/control_builders.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionComboBox>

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

QLineEdit* ReadOnlyEdit(const char* name) {
  auto* edit = Named<QLineEdit>(name);
  edit->setReadOnly(true);
  // Focus by click still allows selecting and copying, while Tab skips the edit.
  edit->setFocusPolicy(Qt::ClickFocus);
  QPalette palette = edit->palette();
  palette.setBrush(QPalette::Base, palette.brush(QPalette::Window));
  edit->setPalette(palette);
  return edit;
}

ComboBox* DropDown(const char* name, const QStringList& items) {
  auto* box = Named<ComboBox>(name);
  box->addItems(items);
  return box;
}

void LimitWidthTo(QLineEdit* edit, int characters) {
  // An edit's size hint is for 17 x's.
  const QFontMetrics metrics(edit->font());
  // Takes the 17 x's out of the hint, leaving frame and margins, and adds the digits. With a hint
  // of 140, an x of 7 and a 0 of 8, five characters give 140 - 119 + 40 = 61.
  edit->setMaximumWidth(edit->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x') +
                        metrics.horizontalAdvance(QString(characters, u'0')));
}

void LimitWidthTo(QComboBox* box, int characters) {
  QStyleOptionComboBox option;
  option.initFrom(box);
  // initFrom copies only what all widgets share, so the editable flag is set by hand; the style
  // may size the two kinds differently.
  option.editable = box->isEditable();
  const QFontMetrics metrics(box->font());
  const QSize text(metrics.horizontalAdvance(QString(characters, u'0')), metrics.height());
  box->setMaximumWidth(box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width());
}

QAction* NamedAction(QMenu* menu, const char* name, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QStringList Items(std::span<const std::string_view> texts) {
  QStringList items;
  // The size is passed along because a string_view need not end in a null character.
  for (const std::string_view text : texts)
    items << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return items;
}

}  // namespace kavron::ui
