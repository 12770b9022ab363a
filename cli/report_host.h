#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_context.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/progress.h"
#include "core/report_request.h"
#include "grid/memory_grid.h"
#include "log/log.h"

namespace kavron::cli {

// The command line's side of a report request and of the report splitter: the result
// grid in memory, the run's log, the messages the window would show in boxes, and the
// progress of a long split and layout on standard error. Terminate is never pressed.
class CliReportHost final : public ReportRunHost {
 public:
  CliReportHost(Console& console, bool log_result_xml);

  Grid& ResultGrid() override { return grid_; }
  bool StopRequested() const override { return false; }
  void ProcessEvents() override;
  void ShowErrorAnswer(const std::string& message) override;
  void ShowStatus(const std::string& caption) override;
  // Noted: the amount columns are padded to align them, which csv and json leave out.
  void SetAmountColumn(int column) override;
  Log& log() override { return log_; }
  bool LogResultXml() const override { return log_result_xml_; }
  void SetTerminateEnabled(bool /*enabled*/) override {}

  // One report as the Request button runs it, between the grid's preparation and the
  // finishing: work requests the report, or splits a saved one, and returns its text.
  // A kavron::Error it throws fails the exchange (its message kept as the window's error
  // display shows it); so does a text that is neither an error answer nor a report of
  // layout (the window says "No data found" of it). The finishing runs in every case.
  void HandleReport(const ReportLayout& layout, const std::function<std::string()>& work);

  // The result grid while the window would show it, with its amount columns, "No data
  // found" while it would not, the count of Label45 ("Transactions"), the messages, the
  // log and the exit status. Answered when the report came, with records or none. The
  // grid is taken out of the host.
  CommandResult Result();

 private:
  bool log_result_xml_;
  MemoryGrid grid_;
  Log log_;
  std::vector<std::string> messages_;
  int error_answers_ = 0;
  int failures_ = 0;
  int found_ = 0;   // records found by the splitter so far
  int listed_ = 0;  // Label45
  std::vector<int> amount_columns_;
  Progress progress_;
  bool laying_out_ = false;  // else splitting
};

}  // namespace kavron::cli
