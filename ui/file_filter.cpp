#include "ui/file_filter.h"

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

}  // namespace kavron::ui
