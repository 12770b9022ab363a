/*
 * Sets the import window's object name and title; parent owns it.
 */
#include "batch/import/frm_cc_import.h"

namespace kavron {

TfrmccImport::TfrmccImport(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmccImport");
  setWindowTitle("Import & Process Batches");
}

}  // namespace kavron
