#pragma once

class QWidget;

namespace kavron::ui {

// Gives the mnemonics of the buttons and check boxes shown in window priority over
// the menu bar's: when a key such as Alt+U is both a button's ("&Update") and a
// menu's ("&Utilities"), it presses the visible button instead of leaving the key
// ambiguous (which would only move the focus). Without a visible button of that
// mnemonic the menu takes the key as usual.
void PreferControlMnemonics(QWidget* window);

}  // namespace kavron::ui
