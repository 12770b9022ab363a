#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

// Where a window goes on the desktop.
namespace kavron::ui {

// rect moved, and shrunk where it is larger, to lie inside the available area (the
// screen less its panels) of the screen that holds most of it, or of the primary
// screen when none holds any of it.
QRect KeptOnScreen(const QRect& rect);

// The top-left corner that centres a window of size over window (its frame
// included), kept on screen.
QPoint CentredOver(const QWidget& window, const QSize& size);

// The width of window's frame on each side, as far as the desktop has told: none for a
// window never shown, and on some desktops none for a window hidden again.
QMargins FrameMargins(const QWidget& window);

}  // namespace kavron::ui
