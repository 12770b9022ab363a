#pragma once

#include <QFont>
#include <string>
#include <vector>

class QPrinter;

namespace kavron {

// Prints lines (UTF-8) in font over as many pages as they need, wrapping long lines
// at the page's width, honouring the page range chosen in the print dialog. Throws
// Error when the printer or its output file cannot be opened or written.
void PrintLog(const std::vector<std::string>& lines, const QFont& font, QPrinter& printer);

}  // namespace kavron
