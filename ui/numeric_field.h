#pragma once

#include <QLineEdit>

namespace kavron::ui {

// The amount entry field: a floating-point value typed with the picture
// "#######.##", up to seven digits before the decimal point and two after it,
// with no range limit. text() is the text as typed, with no padding ("" while
// empty, "12.5" for 12.5); Value() is that text as a number (0 while empty).
class NumericField : public QLineEdit {
  Q_OBJECT

 public:
  explicit NumericField(QWidget* parent = nullptr);

  double Value() const;
};

}  // namespace kavron::ui
