// The main window's batch file commands: a new import window, and the test data
// generator.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>

#include "batch/test_data.h"
#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/text.h"
#include "ui/combo_box.h"
#include "ui/dialogs.h"
#include "ui/guarded.h"
#include "ui/pump.h"
#include "ui/status_message.h"
#include "ui/window_placement.h"
#include "windows/import/frm_cc_import.h"
#include "windows/main/control_text.h"
#include "windows/main/form1.h"
#include "windows/main/form1_import_host.h"
#include "windows/test_data_options/test_data_options_dialog.h"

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

// The first import window opens centred on the screen, each further one cascaded from
// the one opened last that is still open, so that none hides another.
void TForm1::mnuDelimitedFormatClick() {
  TfrmccImport* last = nullptr;
  for (TfrmccImport* open : findChildren<TfrmccImport*>(Qt::FindDirectChildrenOnly)) {
    if (open->isVisible()) last = open;  // in the order they were opened
  }
  // Owned by this window until it closes, when it destroys itself.
  auto* window = new TfrmccImport(*import_host_, this);
  if (last != nullptr) window->move(ui::CascadedFrom(*last, window->size().grownBy(ui::FrameMargins(*last))));
  window->show();
}

void TForm1::mnuGenerateTestDataClick() {
  try {
    GenerateTestData();
  } catch (const std::exception& error) {
    StatusText->Show("Generate Test Data failed at " + TimeNow() + ": " + QString::fromUtf8(error.what()));
    throw;
  }
}

void TForm1::GenerateTestData() {
  const QString cancelled = QStringLiteral("Generate Test Data cancelled: no file written.");
  const std::optional<TestDataOptions> options = GetTestDataOptions(this);
  if (!options) return StatusText->Show(cancelled);
  const LineFormat format = TestDataLineFormat(*options);
  const std::optional<QString> file =
      ui::Dialogs::Current().SaveFileName(this, QString::fromLatin1(kTestDataSaveTitle), SaveDialog.InitialDir,
                                          QString(), QString::fromLatin1(kTestDataFilter), SaveDialog.DefaultExt);
  if (!file) return StatusText->Show(cancelled);
  SaveDialog.InitialDir = QFileInfo(*file).absolutePath();
  std::int32_t count = 0;
  if (!text::TryStrToInt(options->record_count, count)) {
    throw Error("No Trans: '" + options->record_count + "' is not a valid integer value");
  }
  // The Exp Year box's text once the operator has chosen one; the year it shows from the
  // start would leave the cards of the months before the current one expired.
  const std::string expiry_year =
      ExpiryYearChosen ? Text(cbExpireYear) : DefaultTestExpiryYear(environment_.now().date().year());
  // Written as the records are made, so that any count takes the same little memory.
  const std::string cvv2 = Text(txtCVV2);
  WriteFileAtomically(QFile::encodeName(*file).toStdString(), [&](const ContentSink& write) {
    WriteTestData(
        format, count, cvv2, expiry_year, [] { ui::PumpEvents(); }, write);
  });
  const std::int32_t written = std::max(count, 0);
  StatusText->Show(QStringLiteral("Test data written at %1: %2 to %3, cards expiring in %4.")
                       .arg(TimeNow(),
                            written == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(written),
                            QDir::toNativeSeparators(*file), QString::fromStdString(expiry_year)));
}

}  // namespace kavron
