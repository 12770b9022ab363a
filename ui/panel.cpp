/*
 * Paints a caption inside a styled frame, after the frame itself; a new caption shows at the next
 * paint that update() schedules.
 */
#include "ui/panel.h"

#include <QPainter>

namespace kavron::ui {

Panel::Panel(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::StyledPanel); }

void Panel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void Panel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

}  // namespace kavron::ui
