#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/report_request.h"
#include "grid/memory_grid.h"
#include "log/log.h"

// A front end without widgets for report requests: the result grid in memory, its own
// log, the stop flag, and what the window would have shown.
namespace kavron::testing {

class HeadlessReportHost final : public ReportRunHost {
 public:
  MemoryGrid grid;
  bool stop = false;
  bool log_result_xml = false;
  int amount_column = 0;
  bool terminate_enabled = false;
  std::vector<std::string> statuses;       // the result panel's captions
  std::vector<std::string> error_answers;  // the message boxes' texts
  std::function<void()> on_events;         // runs whenever events would

  // The grid as a request leaves it before the call: 2 rows, 1 column, 1 fixed row.
  HeadlessReportHost() { grid.SetFixedRows(1); }

  Grid& ResultGrid() override { return grid; }
  bool StopRequested() const override { return stop; }
  void ProcessEvents() override {
    if (on_events) on_events();
  }
  void ShowErrorAnswer(const std::string& message) override { error_answers.push_back(message); }
  void ShowStatus(const std::string& caption) override { statuses.push_back(caption); }
  void SetAmountColumn(int column) override { amount_column = column; }
  Log& log() override { return log_; }
  bool LogResultXml() const override { return log_result_xml; }
  void SetTerminateEnabled(bool enabled) override { terminate_enabled = enabled; }

  const std::vector<std::string>& Lines() const { return log_.Lines(); }

 private:
  Log log_;
};

}  // namespace kavron::testing
