#pragma once

#include <QString>

namespace kavron::ui {

// A file filter in the program's "Name|*.ext|Other|*.a;*.b" form as Qt's name filter
// list "Name (*.ext);;Other (*.a *.b)". A trailing name without patterns is dropped.
QString ToQtFilter(const QString& filter);

}  // namespace kavron::ui
