#pragma once

#include <QString>

namespace kavron::ui {

// A file filter in the program's "Name|*.ext|Other|*.a;*.b" form as Qt's name filter
// list "Name (*.ext);;Other (*.a *.b)". A trailing name without patterns is dropped.
QString ToQtFilter(const QString& filter);

// The suffix of the first pattern of one of Qt's name filters when it is "*.ext":
// "rtf" of "Rich Text (*.rtf)"; "" for one such as "All Files (*.*)".
QString FilterSuffix(const QString& qt_filter);

}  // namespace kavron::ui
