// The main window's batch file commands: a new import window, and the test data
// generator.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "app/control_text.h"
#include "app/form1.h"
#include "app/form1_import_host.h"
#include "batch/batch_file.h"
#include "batch/generate/test_data_options_dialog.h"
#include "batch/import/frm_cc_import.h"
#include "batch/test_data.h"
#include "platform/error.h"
#include "platform/text.h"
#include "ui/combo_box.h"
#include "ui/dialogs.h"
#include "ui/guarded.h"
#include "ui/pump.h"

namespace kavron {
namespace {

constexpr const char* kTestDataSaveTitle = "Save As";
constexpr const char* kTestDataFilter = "Test files (*.ccdata)|*.ccdata;|All Files|*.*";

}  // namespace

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
  if (!options) return;
  const LineFormat format = TestDataLineFormat(*options);
  const std::optional<QString> file =
      ui::Dialogs::Current().SaveFileName(this, QString::fromLatin1(kTestDataSaveTitle), SaveDialog.InitialDir,
                                          QString(), QString::fromLatin1(kTestDataFilter), SaveDialog.DefaultExt);
  if (!file) return;
  std::int32_t count = 0;
  if (!text::TryStrToInt(options->record_count, count)) {
    throw Error("No Trans: '" + options->record_count + "' is not a valid integer value");
  }
  // The Exp Year box's text once the operator has chosen one; the year it shows from the
  // start would leave the cards of the months before the current one expired.
  const std::string expiry_year =
      ExpiryYearChosen ? Text(cbExpireYear) : DefaultTestExpiryYear(environment_.now().date().year());
  const std::vector<std::string> lines =
      TestDataLines(format, count, Text(txtCVV2), expiry_year, [] { ui::PumpEvents(); });
  WriteBatchFile(QFile::encodeName(*file).toStdString(), lines);
}

}  // namespace kavron
