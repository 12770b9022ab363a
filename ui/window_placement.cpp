/*
 * Computes where windows go, in desktop coordinates, and leaves the moving to the caller.
 * KeptOnScreen and CascadedFrom both fit their rectangle to the area that AvailableAreaFor picks,
 * and CentredOver ends in KeptOnScreen.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kavron::ui {
namespace {

QRect AvailableAreaFor(const QRect& rect) {
  const QScreen* best = QGuiApplication::primaryScreen();
  qint64 best_area = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->geometry().intersected(rect);
    const qint64 area = qint64{common.width()} * common.height();
    // Strictly greater, so the earlier screen wins a tie, and a rectangle touching no screen, with
    // a common area of 0, keeps the primary one.
    if (area > best_area) {
      best = screen;
      best_area = area;
    }
  }
  return best == nullptr ? rect : best->availableGeometry();
}

}  // namespace

QRect KeptOnScreen(const QRect& rect) {
  const QRect area = AvailableAreaFor(rect);
  // The size is cut first, so that pulling in one edge cannot push the opposite one out. In an
  // area 1920 wide starting at 0, a window 300 wide at 1800 moves to 1620.
  QRect kept(rect.topLeft(), rect.size().boundedTo(area.size()));
  if (kept.right() > area.right()) kept.moveRight(area.right());
  if (kept.bottom() > area.bottom()) kept.moveBottom(area.bottom());
  if (kept.left() < area.left()) kept.moveLeft(area.left());
  if (kept.top() < area.top()) kept.moveTop(area.top());
  return kept;
}

QPoint CentredOver(const QWidget& window, const QSize& size) {
  QRect placed(QPoint(), size);
  placed.moveCenter(window.frameGeometry().center());
  return KeptOnScreen(placed).topLeft();
}

QPoint CascadedFrom(const QWidget& last, const QSize& size) {
  // A desktop that has not told the frame yet: a title bar's usual height.
  constexpr int kDefaultStep = 24;
  const int title = FrameMargins(last).top();
  const int step = title > 0 ? title : kDefaultStep;
  const QRect area = AvailableAreaFor(last.frameGeometry());
  QRect placed(last.frameGeometry().topLeft() + QPoint(step, step), size);
  if (!area.contains(placed)) placed.moveTopLeft(area.topLeft());
  return placed.topLeft();
}

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

}  // namespace kavron::ui
