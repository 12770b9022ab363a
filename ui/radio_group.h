#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace kavron::ui {

// A titled group of radio buttons laid out in columns, with an item index: the
// index of the checked button. Click() is emitted whenever the index changes,
// whether the operator clicked another button or SetItemIndex chose it; setting
// the index it already has does nothing.
class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);

  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  int Count() const { return static_cast<int>(buttons_.size()); }
  QRadioButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

 signals:
  void Click();

 private:
  void ButtonChecked(int index);

  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
  int item_index_ = -1;
};

}  // namespace kavron::ui
