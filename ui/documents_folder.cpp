/*
 * Picks the documents folder that QStandardPaths reports if it is an existing directory, otherwise
 * the home folder's path, unchecked.
 */
#include "ui/documents_folder.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace kavron::ui {

QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

}  // namespace kavron::ui
