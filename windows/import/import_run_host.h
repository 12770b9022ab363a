#pragma once

#include "batch/batch_run_host.h"

namespace kavron {

class TfrmccImport;

// An import window as its runs see it: the event pump, its message boxes, its buttons
// and its status bar. One serves one run.
class ImportRunHost final : public BatchRunHost {
 public:
  explicit ImportRunHost(TfrmccImport& window) : window_(window) {}

  void ProcessEvents() override;
  void ShowError(const std::string& message, const std::string& details) override;
  bool AskYesNo(const std::string& question) override;
  void ShowRunning() override;
  void ShowRecordNumber(std::int32_t record_number) override;
  void ShowProgress(const BatchCounts& counts, std::int32_t record_number) override;
  // The progress bar moves on; panel 6 keeps the record last sent.
  void ShowSkipped(std::int32_t record_number, const LineRecord& record) override;

 private:
  // The progress bar at record_number, when that moves it by a pixel or ends the run.
  void MoveProgressBar(std::int32_t record_number);

  TfrmccImport& window_;
};

}  // namespace kavron
