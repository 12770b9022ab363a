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

// The top-left corner (of the frame) for a new window of frame size size opened after
// last: one title bar's height right of and below last's, so that last's title stays in
// sight; back at the top-left corner of the available area when it would not fit there.
QPoint CascadedFrom(const QWidget& last, const QSize& size);

// The width of window's frame on each side, as far as the desktop has told: none for a
// window never shown, and on some desktops none for a window hidden again.
QMargins FrameMargins(const QWidget& window);

}  // namespace kavron::ui
