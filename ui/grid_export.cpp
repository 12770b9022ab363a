/*
 * Gives a string grid two actions, one copying rows to the clipboard and one writing the grid to a
 * file. The grid owns this object and both actions, so they end with it. Each action runs its
 * handler through RunGuarded(), which shows an exception from building the text or writing the
 * file in the error box. The handlers read the grid when the action is triggered, and folder_
 * carries the last export's folder to the next.
 */
#include "ui/grid_export.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <optional>
#include <string>
#include <vector>

#include "grid/delimited_text.h"
#include "platform/atomic_file.h"
#include "ui/dialogs.h"
#include "ui/documents_folder.h"
#include "ui/guarded.h"
#include "ui/string_grid.h"

namespace kavron::ui {

namespace {

constexpr const char* kExportTitle = "Export CSV";
constexpr const char* kExportFilter = "CSV files|*.csv";
constexpr const char* kExportSuffix = "csv";

}  // namespace

GridExport::GridExport(StringGrid* grid, QString proposed_name)
    : QObject(grid), grid_(grid), proposed_name_(std::move(proposed_name)), folder_(DocumentsFolder()) {
  auto* copy = new QAction(QStringLiteral("Copy"), grid);
  copy->setObjectName("mnuCopy");
  copy->setShortcut(QKeySequence::Copy);
  // Only while the grid has the focus: the edits keep their own Ctrl+C.
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  auto* export_csv = new QAction(QStringLiteral("Export CSV\u2026"), grid);
  export_csv->setObjectName("mnuExportCsv");
  grid->addAction(copy);
  grid->addAction(export_csv);
  connect(copy, &QAction::triggered, this, [this] { RunGuarded(grid_->window(), [this] { CopyClick(); }); });
  connect(export_csv, &QAction::triggered, this, [this] { RunGuarded(grid_->window(), [this] { ExportCsvClick(); }); });
}

void GridExport::CopyClick() {
  const std::vector<int> selected = grid_->SelectedRows();
  const std::string text = HeaderAndSelectedRows(*grid_, selected, kTsv);
  // Setting an empty text would wipe what the clipboard holds.
  if (text.empty()) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void GridExport::ExportCsvClick() {
  const std::optional<QString> file =
      Dialogs::Current().SaveFileName(grid_->window(), QString::fromLatin1(kExportTitle), folder_, proposed_name_,
                                      QString::fromLatin1(kExportFilter), QString::fromLatin1(kExportSuffix));
  if (!file) return;
  WriteFileAtomically(QFile::encodeName(*file).toStdString(), AllRows(*grid_, kCsv));
  // Reached only when the write has not thrown, so a failed export leaves the next starting folder
  // as it was.
  folder_ = QFileInfo(*file).absolutePath();
}

}  // namespace kavron::ui
