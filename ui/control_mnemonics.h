#pragma once

namespace kavron::ui {

// Alt with a letter that no mnemonic of the window answers is dropped, with a beep,
// before it reaches a control: an edit would otherwise take the letter as typed text
// (Alt+T after a report, with Terminate disabled, typed "t" into Tran Type) and a list
// would search for it. Open menus keep their keys. Installed once for the application;
// later calls do nothing.
void KeepAltKeysOutOfControls();

}  // namespace kavron::ui
