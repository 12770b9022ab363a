#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace kavron {

// "Kavron_XML_Log" followed by yyMMddhhmmss of now (hours 00 to 23).
QString ProposedLogFileName(const QDateTime& now);

// "Kavron Demo XML log - " followed by now's date in the locale's short date format and,
// unless now is exactly midnight, a blank and the time in its long time format.
QString PrintJobTitle(const QDateTime& now, const QLocale& locale);

}  // namespace kavron
