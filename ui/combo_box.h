#pragma once

#include <QComboBox>

namespace kavron::ui {

// A drop-down list with editable text. ItemIndex() is the item whose text the edit
// shows, or -1 for a text typed by hand that matches no item. CloseUp() is emitted
// whenever the drop-down list closes, whether or not the choice changed; a change
// made with the keyboard while the list is closed does not emit it.
class ComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ComboBox(QWidget* parent = nullptr);

  int ItemIndex() const;
  // Selects the item (its text goes into the edit); -1 empties the edit.
  void SetItemIndex(int index);

  void showPopup() override;
  void hidePopup() override;

 signals:
  void CloseUp();

 private:
  bool popup_open_ = false;
};

}  // namespace kavron::ui
