#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "batch/batch_run_host.h"
#include "core/gateway_client.h"
#include "tests/support/headless_host.h"

// A batch run's two sides without a window, for the tests of the run core.
namespace kavron::testing {

// What a run shares with the rest of a program, without a window: a headless host for
// the gateway object's calls and the counts beside it.
class HeadlessBatchSession final : public BatchSession {
 public:
  HeadlessHost window;
  GatewayClient gateway;
  std::int32_t invalid_charge_types = 0;
  std::string reports_url;  // the reports service, reached on the settings' path
  JournalPlace journals;

  GatewayClient& Gateway() override { return gateway; }
  GatewayHost& TransactionHost() override { return window; }
  BatchCounts Counts() const override { return {window.accepted, window.declined, invalid_charge_types}; }
  void StartRun() override {
    window.grid.SetVisible(false);
    window.reply_count = 0;
    window.accepted = 0;
    window.declined = 0;
    invalid_charge_types = 0;
  }
  void RaiseInvalidChargeTypeCount() override { ++invalid_charge_types; }
  ReportAccess Reports() override {
    ReportAccess access;
    access.inputs.user_name = window.settings.client_id;
    access.inputs.password = window.settings.password;
    access.inputs.site_id = window.settings.site_id;
    access.options = ReportCallOptions(window.settings, reports_url);
    return access;
  }
  JournalPlace Journals() const override { return journals; }
};

// A front end that records what the run showed and answers its questions from a script
// (No once the script is used up).
class RecordingRunHost final : public BatchRunHost {
 public:
  std::vector<std::string> errors;
  std::vector<std::string> details;  // of each error, in the same order
  std::vector<std::string> questions;
  std::deque<bool> answers;
  std::vector<std::int32_t> record_numbers;  // as shown, the start's 0 included
  std::vector<BatchCounts> progress;
  int running_shown = 0;
  std::function<void()> on_process_events;

  void ProcessEvents() override {
    if (on_process_events) on_process_events();
  }
  void ShowError(const std::string& message, const std::string& shown_details) override {
    errors.push_back(message);
    details.push_back(shown_details);
  }
  bool AskYesNo(const std::string& question) override {
    questions.push_back(question);
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  void ShowRunning() override { ++running_shown; }
  void ShowRecordNumber(std::int32_t record_number) override { record_numbers.push_back(record_number); }
  void ShowProgress(const BatchCounts& counts, std::int32_t record_number) override {
    progress.push_back(counts);
    record_numbers.push_back(record_number);
  }
  std::vector<std::int32_t> skipped;  // the numbers of the records skipped
  void ShowSkipped(std::int32_t record_number, const LineRecord& /*record*/) override {
    skipped.push_back(record_number);
  }
};

}  // namespace kavron::testing
