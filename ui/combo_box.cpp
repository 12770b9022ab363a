/*
 * Finds the item by the text in the edit and reports when an open list closes.
 */
#include "ui/combo_box.h"

#include <QLineEdit>

namespace kavron::ui {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);  // typed text never becomes an item
}

int ComboBox::ItemIndex() const {
  const int current = currentIndex();
  // Among items with equal texts the current one wins; findText would give the first.
  if (current >= 0 && itemText(current) == currentText()) return current;
  return findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void ComboBox::SetItemIndex(int index) {
  setCurrentIndex(index);
  if (index < 0) lineEdit()->clear();
}

void ComboBox::showPopup() {
  popup_open_ = true;
  QComboBox::showPopup();
}

void ComboBox::hidePopup() {
  QComboBox::hidePopup();
  if (!popup_open_) return;
  // Cleared before the signal, so a slot that hides the list again causes no second CloseUp.
  popup_open_ = false;
  emit CloseUp();
}

}  // namespace kavron::ui
