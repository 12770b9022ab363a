/*
 * Turns a moment into a log's proposed file name and print title; the caller passes the time in,
 * so the clock is not read here.
 */
#include "windows/log_viewer/log_names.h"

namespace kavron {

QString ProposedLogFileName(const QDateTime& now) {
  return QStringLiteral("Kavron_XML_Log") + now.toString(QStringLiteral("yyMMddHHmmss"));
}

QString PrintJobTitle(const QDateTime& now, const QLocale& locale) {
  QString title = QStringLiteral("Kavron Demo XML log - ") + locale.toString(now.date(), QLocale::ShortFormat);
  if (now.time() != QTime(0, 0)) title += u' ' + locale.toString(now, locale.timeFormat(QLocale::LongFormat));
  return title;
}

}  // namespace kavron
