#include "ui/numeric_field.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace kavron::ui {

NumericField::NumericField(QWidget* parent) : QLineEdit(parent) {
  static const QRegularExpression picture(R"(\d{0,7}(\.\d{0,2})?)");
  setValidator(new QRegularExpressionValidator(picture, this));
  setAlignment(Qt::AlignRight);
}

double NumericField::Value() const { return text().toDouble(); }

// Tab already selects everything; a click's press would put the cursor where it
// lands, so the selection follows at its release.
void NumericField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  select_on_release_ = event->reason() == Qt::MouseFocusReason;
}

void NumericField::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  // A drag that entered the field selects what it covered instead.
  if (select_on_release_ && !hasSelectedText()) selectAll();
  select_on_release_ = false;
}

}  // namespace kavron::ui
