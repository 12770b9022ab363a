// The main window's batch file commands: a new import window, and the test data
// generator.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "app/control_text.h"
#include "app/form1.h"
#include "app/form1_import_host.h"
#include "batch/generate/test_data_options_dialog.h"
#include "batch/import/frm_cc_import.h"
#include "batch/test_data.h"
#include "platform/atomic_file.h"
#include "platform/text.h"
#include "ui/combo_box.h"
#include "ui/dialogs.h"
#include "ui/guarded.h"
#include "ui/pump.h"

namespace kavron {
namespace {

constexpr const char* kTestDataSaveTitle = "Save As";
// Pairs of label and pattern separated by bars: the first offers the .ccdata files, the second all
// files.
constexpr const char* kTestDataFilter = "Test files (*.ccdata)|*.ccdata;|All Files|*.*";

}  // namespace

// Needs the actions that BuildMenu creates, so it can't run before that.
void TForm1::ConnectBatchHandlers() {
  ui::ConnectGuarded(mnuDelimitedFormat, &QAction::triggered, this, &TForm1::mnuDelimitedFormatClick);
  ui::ConnectGuarded(mnuGenerateTestData, &QAction::triggered, this, &TForm1::mnuGenerateTestDataClick);
}

ImportWindowHost& TForm1::ImportHost() { return *import_host_; }

void TForm1::mnuDelimitedFormatClick() {
  // Owned by this window until it closes, when it destroys itself.
  auto* window = new TfrmccImport(*import_host_, this);
  window->show();
}

void TForm1::mnuGenerateTestDataClick() {
  const std::optional<TestDataOptions> options = GetTestDataOptions(this);
  // Cancelling either this dialog or the file dialog ends the command before anything is written.
  if (!options) return;
  const LineFormat format = TestDataLineFormat(*options);
  const std::optional<QString> file =
      ui::Dialogs::Current().SaveFileName(this, QString::fromLatin1(kTestDataSaveTitle), SaveDialog.InitialDir,
                                          QString(), QString::fromLatin1(kTestDataFilter), SaveDialog.DefaultExt);
  if (!file) return;
  // Remembered for the next save, and also the folder that FormImportHost::FileFolder gives to the
  // import window.
  SaveDialog.InitialDir = QFileInfo(*file).absolutePath();
  const std::int32_t count = text::StrToInt(options->record_count);
  // The CVV2 and expiry year are copied before writing starts. The generator is handed a callback
  // that pumps events, so the user may edit these fields during the run, and the copies keep one
  // file consistent.
  const std::string cvv2 = Text(txtCVV2);
  const std::string expiry_year = Text(cbExpireYear);
  WriteFileAtomically(QFile::encodeName(*file).toStdString(), [&](const ContentSink& write) {
    WriteTestData(
        format, count, cvv2, expiry_year, [] { ui::PumpEvents(); }, write);
  });
}

}  // namespace kavron
