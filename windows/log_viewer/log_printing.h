#pragma once

#include <QFont>
#include <QString>
#include <string>
#include <vector>

class QPrinter;

namespace kavron {

// The least margin of a printed log on each side of the sheet, in millimetres.
inline constexpr double kLeastPrintMargin = 15.0;

// The font a log is printed in: the desktop's fixed-pitch font at the size of
// text_font (the log text's), so that the lines' columns and markup read as they were
// logged; unlike the proportional fonts, it joins no letters such as "fi" into a
// ligature, so "first_name" can be searched in a printed PDF.
QFont PrintFont(const QFont& text_font);

// Prints lines (UTF-8) in font over as many pages as they need, wrapping long lines
// at the page's width, honouring the page range chosen in the print dialog: title in
// bold at the top of page 1, "Page N of M" centred at the foot of every page (M the
// pages of the whole print), margins of at least kLeastPrintMargin. Throws Error when
// the printer or its output file cannot be opened or written.
void PrintLog(const std::vector<std::string>& lines, const QFont& font, const QString& title, QPrinter& printer);

}  // namespace kavron
