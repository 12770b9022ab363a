#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch_import.h"
#include "batch/batch_line.h"
#include "batch/batch_run_host.h"
#include "cli/cli_host.h"
#include "cli/console.h"
#include "cli/progress.h"
#include "platform/network_wait.h"

namespace kavron {
class GatewayClient;
}

namespace kavron::cli {

// What became of one record of a batch file.
enum class RecordResult {
  kAccepted,
  kDeclined,
  kErrorAnswer,        // the gateway's error answer
  kNoAnswer,           // a reply without an answer (kNoAnswer)
  kFailed,             // the submission failed: the run ended there
  kInvalidChargeType,  // not a credit card type: flagged, not sent
  kDoesNotFit,         // the line does not fit the import data definition, or holds markup
  kNotSent,            // the run ended before it
  kSentBefore,         // skipped: the run journal shows an earlier run sent (or flagged) it
};

struct RecordOutcome {
  RecordResult result = RecordResult::kNotSent;
  std::string message;  // what the window showed of it; "" for none
  std::string reply;    // its row of the response grid, one "header=value" line per cell (when kept)
  std::chrono::duration<double> time{};
};

// The exit status a record gives (cli/exit_codes.h); the run's is the highest.
int ExitCodeOf(RecordResult result);

// The field of line that the import data definition names name ("ChargeType", ...), as
// a run reads it with format; "" when the line does not fit the definition.
std::string RecordField(std::string_view line, const LineFormat& format, std::string_view name);

// Line numbers (from 1, rising) as a text: "line 4", "lines 4 and 7", "lines 4, 7 to 9
// and 12".
std::string LineNumbers(const std::vector<std::int32_t>& numbers);

// A batch run's session on the command line: the run's gateway object and the host of
// its calls, whose counts are the run's. A session serves one run.
class CliBatchSession final : public BatchSession {
 public:
  // reports: how the reports service is reached; journals: where the run journals lie.
  CliBatchSession(GatewayClient& gateway, CliHost& host, ReportAccess reports, JournalPlace journals)
      : gateway_(gateway), host_(host), reports_(std::move(reports)), journals_(std::move(journals)) {}

  GatewayClient& Gateway() override { return gateway_; }
  GatewayHost& TransactionHost() override { return host_; }
  BatchCounts Counts() const override;
  // The counts are 0 in a session's host until its run; ReplyCount and the grid start
  // afresh as the window starts them.
  void StartRun() override;
  void RaiseInvalidChargeTypeCount() override { ++invalid_charge_types_; }
  ReportAccess Reports() override { return reports_; }
  JournalPlace Journals() const override { return journals_; }

 private:
  GatewayClient& gateway_;
  CliHost& host_;
  ReportAccess reports_;
  JournalPlace journals_;
  std::int32_t invalid_charge_types_ = 0;
};

// The command line as a batch run sees it: Ctrl-C, SIGTERM or SIGHUP is a confirmed
// Cancel (while an InterruptCatcher lives), seen between records and, as the network
// wait of the run's gateway object, while a record waits for its reply; the error boxes are messages kept
// with the host's, the status bar is a progress line on standard error, and each
// record's outcome is noted as it is handled. What a run tells of its lines names the
// options of the command line: a line that does not fit, the --delimiter; records not
// sent for a quoted charge type, --quoted.
class CliBatchRunHost final : public BatchRunHost, public NetworkWait {
 public:
  // format: how the run reads the file's lines; keep_replies: each record's row of the
  // response grid is kept with its outcome (for a report of the records).
  CliBatchRunHost(Console& console, CliHost& host, BatchImport& import, const LineFormat& format, bool keep_replies);

  void ProcessEvents() override;
  // The message alone: the command's own options tell where it posts and by which path.
  void ShowError(const std::string& message, const std::string& details) override;
  // The line, its fields against the definition's, and the --delimiter it was read with
  // (and one that would fit it, among comma, tab, ";" and "|").
  void ShowMismatch(std::int32_t line_number, std::size_t fields, std::size_t expected) override;
  // Asked only by the cancel, which a stop signal asks for: that is the operator's Yes.
  bool AskYesNo(const std::string& /*question*/) override { return true; }
  void ShowRunning() override;
  void ShowRecordNumber(std::int32_t record_number) override { record_number_ = record_number; }
  void ShowProgress(const BatchCounts& counts, std::int32_t record_number) override;
  void ShowSkipped(std::int32_t record_number, const LineRecord& record) override;

  WaitChoice Waiting() override {
    ProcessEvents();
    return WaitChoice::kGoOn;  // Ctrl-C cancels after the record under way
  }
  void WaitEnded() override {}

  // Ends the progress line.
  void Finish();

  // The outcomes of the records handled, in order (record 1 first).
  const std::vector<RecordOutcome>& Outcomes() const { return outcomes_; }
  // Whether a stop signal cancelled the run.
  bool Cancelled() const { return cancelled_; }
  // The first error box shown once handled records had been handled: what stopped the
  // run at the next one. "" for none.
  std::string ErrorAt(std::size_t handled) const;
  // The record number the status bar shows ("Trans").
  std::int32_t RecordNumber() const { return record_number_; }
  // The time since the record last handled (or sending began).
  std::chrono::duration<double> SinceLastRecord() const;
  std::int32_t InvalidChargeTypes() const { return invalid_charge_types_; }
  // The lines not sent for their charge type, named, with --quoted when their charge
  // types stand in quotation marks that the run kept; "" when there were none.
  std::string InvalidChargeTypesMessage() const;

 private:
  Console& console_;
  CliHost& host_;
  BatchImport& import_;
  LineFormat format_;
  bool keep_replies_;
  std::optional<Progress> progress_;
  std::vector<RecordOutcome> outcomes_;
  bool cancelled_ = false;
  std::vector<std::pair<std::size_t, std::string>> errors_;  // records handled by then, the text
  std::int32_t record_number_ = 0;
  std::int32_t invalid_charge_types_ = 0;
  std::vector<std::int32_t> invalid_lines_;  // their numbers
  bool quoted_charge_types_ = false;         // a charge type not sent stands in quotation marks
  // The host's counts after the record last handled.
  int accepted_ = 0;
  int declined_ = 0;
  int error_answers_ = 0;
  std::chrono::steady_clock::time_point record_start_{};
};

}  // namespace kavron::cli
