/*
 * Keeps the whole message apart from the label's text, which Fit cuts anew from it whenever the
 * message or the label's size changes.
 */
#include "ui/status_message.h"

#include <QFontMetrics>
#include <algorithm>

namespace kavron::ui {

StatusMessage::StatusMessage(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusMessage::Show(const QString& message) {
  message_ = message;
  setToolTip(message);
  Fit();
}

// A minimum width of 0 lets the layout shrink the label below its text.
QSize StatusMessage::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void StatusMessage::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void StatusMessage::Fit() {
  const int room = contentsRect().width() - 2 * margin();
  setText(QFontMetrics(font()).elidedText(message_, Qt::ElideRight, std::max(room, 0)));
}

}  // namespace kavron::ui
