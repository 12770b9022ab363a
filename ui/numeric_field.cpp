#include "ui/numeric_field.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace kavron::ui {

NumericField::NumericField(QWidget* parent) : QLineEdit(parent) {
  static const QRegularExpression picture(R"(\d{0,7}(\.\d{0,2})?)");
  setValidator(new QRegularExpressionValidator(picture, this));
  setAlignment(Qt::AlignRight);
}

double NumericField::Value() const { return text().toDouble(); }

}  // namespace kavron::ui
