#pragma once

namespace kavron::ui {

// Makes the application, once created, run Qt's own event dispatcher rather than
// GLib's. While a call waits for the network the windows run their events without the
// operator's input (NetworkWaitPump), and the X11 platform keeps that input aside; under
// GLib's dispatcher it comes out only when the X server sends something new, so a click
// on Cancel made while a batch record waited for a slow gateway was seen only after many
// more records had gone. Qt's dispatcher hands it over at the next run of the events.
// Call before the QApplication is made; a QT_NO_GLIB already set is left as it is.
void UseQtEventDispatcher();

}  // namespace kavron::ui
