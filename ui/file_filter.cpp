#include "ui/file_filter.h"

#include <QRegularExpression>
#include <QStringList>

namespace kavron::ui {

QString ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QStringLiteral("(") + parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ') + u')';
    // A name that already shows its patterns ("Test files (*.ccdata)") is not given them twice.
    filters.append(parts[i].endsWith(patterns) ? parts[i] : parts[i] + u' ' + patterns);
  }
  return filters.join(QStringLiteral(";;"));
}

QString FilterSuffix(const QString& qt_filter) {
  static const QRegularExpression first_pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)[ )]"));
  return first_pattern.match(qt_filter).captured(1);
}

}  // namespace kavron::ui
