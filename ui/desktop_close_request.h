#pragma once

class QByteArray;

namespace kavron::ui {

// Whether a native event a window receives (QWidget::nativeEvent) is the desktop's
// request to close that window: on X11 the window manager's WM_DELETE_WINDOW message
// (alt+F4, the title bar's close button). Qt drops that request without a close event
// when a modal box is up, and it stays queued with the operator's input while a call
// waits for the network (NetworkWaitPump), so a window that must not lose it looks
// here. Elsewhere the request arrives as a close event and this is always false.
bool IsDesktopCloseRequest(const QByteArray& event_type, void* message);

}  // namespace kavron::ui
