#include "ui/numeric_field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace kavron::ui {

NumericField::NumericField(QWidget* parent) : QLineEdit(parent) {
  static const QRegularExpression picture(R"(\d{0,7}(\.\d{0,2})?)");
  setValidator(new QRegularExpressionValidator(picture, this));
  setAlignment(Qt::AlignRight);
  connect(this, &QLineEdit::textEdited, this, [this] { select_on_click_ = false; });
  connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
}

double NumericField::Value() const { return text().toDouble(); }

void NumericField::SelectAllAsEntered() {
  selectAll();
  select_on_click_ = true;
}

void NumericField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  select_on_click_ = true;
}

// The press puts the cursor where it lands (and starts a drag); the whole text is
// selected at the release.
void NumericField::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    click_selects_ = select_on_click_;
    select_on_click_ = false;
  }
  QLineEdit::mousePressEvent(event);
}

void NumericField::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (click_selects_ && !hasSelectedText()) selectAll();
  click_selects_ = false;
}

// An amount is one word: a double click selects all of it, not the digits on one side
// of the point.
void NumericField::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLineEdit::mouseDoubleClickEvent(event);
    return;
  }
  click_selects_ = false;
  selectAll();
}

void NumericField::keyPressEvent(QKeyEvent* event) {
  const qsizetype point = text().indexOf(QLatin1Char('.'));
  const bool point_kept = point >= 0 && !(hasSelectedText() && selectionStart() <= point && point < selectionEnd());
  if (event->text() == QStringLiteral(".") && point_kept) {
    setSelection(static_cast<int>(point) + 1, static_cast<int>(text().size() - point) - 1);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace kavron::ui
