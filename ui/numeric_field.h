#pragma once

#include <QLineEdit>

namespace kavron::ui {

// The amount entry field: a floating-point value typed with the picture
// "#######.##", up to seven digits before the decimal point and two after it,
// with no range limit. text() is the text as typed, with no padding ("" while
// empty, "12.5" for 12.5); Value() is that text as a number (0 while empty).
//
// What the operator types never runs into the amount unseen: entered by Tab it selects
// its whole text; the first click after it got the focus selects the whole text too
// while the text has not been edited since (a second click places the cursor, a drag
// selects what it covers), and so does a double click. A "." typed while the text
// already holds one outside the selection goes to the decimals and selects them, as the
// picture's fixed decimal point suggests. Any other keystroke the picture refuses
// beeps.
class NumericField : public QLineEdit {
  Q_OBJECT

 public:
  explicit NumericField(QWidget* parent = nullptr);

  double Value() const;

  // Selects the whole text as entering the field does, the next click included: after
  // a submission has taken the amount, what the operator types next replaces it.
  void SelectAllAsEntered();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool select_on_click_ = false;  // not edited since the field got the focus
  bool click_selects_ = false;    // the click under way selects the whole text at its release
};

}  // namespace kavron::ui
