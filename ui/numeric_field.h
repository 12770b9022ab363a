#pragma once

#include <QLineEdit>

namespace kavron::ui {

// The amount entry field: a floating-point value typed with the picture
// "#######.##", up to seven digits before the decimal point and two after it,
// with no range limit. text() is the text as typed, with no padding ("" while
// empty, "12.5" for 12.5); Value() is that text as a number (0 while empty).
// Entered by Tab or by a click, it selects its whole text, so what the operator
// types replaces the amount instead of running into it.
class NumericField : public QLineEdit {
  Q_OBJECT

 public:
  explicit NumericField(QWidget* parent = nullptr);

  double Value() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool select_on_release_ = false;  // entered by the press of the click under way
};

}  // namespace kavron::ui
