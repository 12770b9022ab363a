#include "windows/import/import_run_host.h"

#include <QProgressBar>
#include <algorithm>

#include "ui/dialogs.h"
#include "ui/pump.h"
#include "ui/status_bar.h"
#include "ui/status_message.h"
#include "windows/import/frm_cc_import.h"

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
  MoveProgressBar(record_number);
}

void ImportRunHost::MoveProgressBar(std::int32_t record_number) {
  // A value that moves the bar by less than a pixel shows nothing new, and each one set
  // costs the bar a text and a test of whether to paint at once: a long run sets one per
  // pixel, and the last.
  QProgressBar& bar = *window_.ProgressBar;
  const int step = std::max(1, bar.maximum() / std::max(1, bar.width()));
  if (record_number % step == 0 || record_number >= bar.maximum()) bar.setValue(record_number);
}

void ImportRunHost::ShowProgress(const BatchCounts& counts, std::int32_t record_number) {
  ui::StatusBar& bar = *window_.StatusBar;
  bar.SetPanelText(TfrmccImport::kAcceptedPanel, QString::number(counts.accepted));
  bar.SetPanelText(TfrmccImport::kDeclinedPanel, QString::number(counts.declined));
  bar.SetPanelText(TfrmccImport::kRecordPanel, QString::number(record_number));
  bar.SetPanelText(TfrmccImport::kInvalidChargeTypePanel, QString::number(counts.invalid_charge_types));
  MoveProgressBar(record_number);
  // The GUI thread is busy until the next record: the counts are painted at the next
  // run of the events (at most the pump's interval away, about 25 times a second during
  // a run), together with whatever else changed. Painting the bar at once for every
  // record would cost more than a record on loopback and show nothing the eye can
  // follow.
  bar.update();
}

}  // namespace kavron
