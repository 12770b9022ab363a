#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace kavron::ui {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  auto* layout = new QGridLayout(this);
  // Items run down the first column, then the next, as a radio group lays them out.
  const int per_column = (static_cast<int>(items.size()) + columns - 1) / columns;
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    group_->addButton(button, i);
    layout->addWidget(button, i % per_column, i / per_column);
    buttons_.push_back(button);
  }
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) ButtonChecked(id);
  });
}

void RadioGroup::SetItemIndex(int index) {
  if (index == item_index_ || index < 0 || index >= Count()) return;
  Button(index)->setChecked(true);  // emits Click through ButtonChecked
}

void RadioGroup::ButtonChecked(int index) {
  if (index == item_index_) return;
  item_index_ = index;
  emit Click();
}

}  // namespace kavron::ui
