#pragma once

class QByteArray;

namespace kavron::ui {

// Whether a native event a window receives (QWidget::nativeEvent) is the desktop's
// request to close that window: on X11 the window manager's WM_DELETE_WINDOW message
// (alt+F4, the title bar's close button). Qt counts that request as input: it stays
// queued while a call waits for the network (NetworkWaitPump), and Qt drops it without
// a close event when it comes out under a modal box, so a window that must not lose it
// looks here first. Always false on other platforms, which offer no such look.
bool IsDesktopCloseRequest(const QByteArray& event_type, void* message);

}  // namespace kavron::ui
