#include "ui/file_filter.h"

#include <QStringList>

namespace kavron::ui {

QString ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    filters.append(parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')');
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace kavron::ui
