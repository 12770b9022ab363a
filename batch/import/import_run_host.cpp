#include "batch/import/import_run_host.h"

#include <QProgressBar>

#include "batch/import/frm_cc_import.h"
#include "ui/dialogs.h"
#include "ui/pump.h"
#include "ui/status_bar.h"
#include "ui/status_message.h"

namespace kavron {

void ImportRunHost::ProcessEvents() { ui::PumpEvents(); }

void ImportRunHost::ShowError(const std::string& message, const std::string& details) {
  ui::Dialogs::Current().DetailedMessage(&window_, ui::Dialogs::Icon::Critical, QStringLiteral("Error"),
                                         QString::fromStdString(message), QString::fromStdString(details));
}

bool ImportRunHost::AskYesNo(const std::string& question) {
  return ui::Dialogs::Current().YesNo(&window_, ui::Dialogs::Icon::Warning, QStringLiteral("Warning"),
                                      QString::fromStdString(question), ui::Dialogs::Default::Yes);
}

void ImportRunHost::ShowRunning() {
  window_.SetButtons(false, true, false, false);
  QProgressBar& progress = *window_.ProgressBar;
  progress.setRange(0, static_cast<int>(window_.Import().Lines().size()));
  progress.setValue(0);
  window_.RunEnd->hide();
  progress.show();
}

void ImportRunHost::ShowRecordNumber(std::int32_t record_number) {
  window_.StatusBar->SetPanelText(TfrmccImport::kRecordPanel, QString::number(record_number));
}

void ImportRunHost::ShowSkipped(std::int32_t record_number, const LineRecord& /*record*/) {
  window_.ProgressBar->setValue(record_number);
}

void ImportRunHost::ShowProgress(const BatchCounts& counts, std::int32_t record_number) {
  ui::StatusBar& bar = *window_.StatusBar;
  bar.SetPanelText(TfrmccImport::kAcceptedPanel, QString::number(counts.accepted));
  bar.SetPanelText(TfrmccImport::kDeclinedPanel, QString::number(counts.declined));
  bar.SetPanelText(TfrmccImport::kRecordPanel, QString::number(record_number));
  bar.SetPanelText(TfrmccImport::kInvalidChargeTypePanel, QString::number(counts.invalid_charge_types));
  window_.ProgressBar->setValue(record_number);
  // The GUI thread is busy until the next record, so the counts are painted now, as
  // often as the pump lets events run: a repaint costs more than a fast record (about
  // 80 us offscreen against 200 us), and a text not painted yet is by the next pump.
  const auto now = std::chrono::steady_clock::now();
  if (now - last_repaint_ < std::chrono::milliseconds(ui::PumpIntervalMs())) return;
  last_repaint_ = now;
  bar.repaint();
}

}  // namespace kavron
