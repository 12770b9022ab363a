#include "ui/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace kavron::ui {
namespace {

const QColor kOutline(0x3c, 0x3c, 0x3c);
const QColor kBody(0x8a, 0x93, 0x9c);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kInk(0x4a, 0x6f, 0xa5);

// The glyph drawn at each usual size, on a 16 by 16 grid scaled to the size.
QIcon Drawn(const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(QPen(kOutline, 1.0));
    draw(painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon PrinterGlyph() {
  return Drawn([](QPainter& painter) {
    painter.setBrush(kPaper);
    painter.drawRect(QRectF(4.5, 1.5, 7, 5));  // the sheet going in
    painter.setBrush(kBody);
    painter.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
    painter.setBrush(kPaper);
    painter.drawRect(QRectF(4.5, 9.5, 7, 5));  // the sheet coming out, with two lines
    painter.setPen(QPen(kInk, 1.0));
    painter.drawLine(QPointF(6, 11.5), QPointF(10, 11.5));
    painter.drawLine(QPointF(6, 13), QPointF(9, 13));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x6c, 0xc0, 0x4a));
    painter.drawEllipse(QPointF(12.3, 7.6), 0.8, 0.8);  // the power light
  });
}

QIcon SaveGlyph() {
  return Drawn([](QPainter& painter) {
    QPainterPath disk;
    disk.moveTo(1.5, 1.5);
    disk.lineTo(12.5, 1.5);
    disk.lineTo(14.5, 3.5);
    disk.lineTo(14.5, 14.5);
    disk.lineTo(1.5, 14.5);
    disk.closeSubpath();
    painter.setBrush(kInk);
    painter.drawPath(disk);
    painter.setBrush(kPaper);
    painter.drawRect(QRectF(3.5, 8.5, 9, 6));  // the label, with its lines
    painter.setBrush(kBody);
    painter.drawRect(QRectF(4.5, 1.5, 7, 4));  // the shutter
    painter.setPen(QPen(kOutline, 1.0));
    painter.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
    painter.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
  });
}

}  // namespace kavron::ui
