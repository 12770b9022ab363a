#pragma once

#include <QIcon>

// Glyphs of our own for buttons whose theme icon the desktop may not have.
namespace kavron::ui {

// A printer with a sheet coming out of it.
QIcon PrinterGlyph();

// A floppy disk, the usual sign for saving to a file.
QIcon SaveGlyph();

}  // namespace kavron::ui
