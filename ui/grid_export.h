#pragma once

#include <QObject>
#include <QString>

namespace kavron::ui {

class StringGrid;

// Copy and Export CSV… on a string grid, as actions of the grid (StringGrid offers
// them after its popup menu's items). Copy, also Ctrl+C while the grid has the focus,
// puts the header row and the selected rows on the clipboard as tab-separated text
// (kTsv); with no row selected it leaves the clipboard alone. Export CSV… asks for a
// file through Dialogs and writes every row of the grid to it as CSV (kCsv), whole or
// not at all (WriteFileAtomically); a failure ends the handler with its message in the
// error box. The save dialog starts in the user's documents folder, then in the folder
// last exported to.
class GridExport : public QObject {
 public:
  // Adds the actions to grid, which owns them and this; proposed_name is the file name
  // the save dialog proposes.
  GridExport(StringGrid* grid, QString proposed_name);

 private:
  void CopyClick();
  void ExportCsvClick();

  StringGrid* grid_;
  QString proposed_name_;
  QString folder_;
};

}  // namespace kavron::ui
