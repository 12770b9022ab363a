#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "batch/batch_journal.h"
#include "batch/batch_messages.h"
#include "core/report_request.h"

namespace kavron {

class GatewayClient;
class GatewayHost;

// How a run reaches the reports service, to look for a record in doubt: the report
// requests' credentials and site (ReportUser, ReportPass, ReportSite, in inputs) and the
// call's path and address (the reports URL).
struct ReportAccess {
  ReportInputs inputs;
  CallOptions options;
};

// The counts a batch run shows: the replies the reply parser counted as accepted and
// as declined, and the records flagged for an invalid charge type.
struct BatchCounts {
  std::int32_t accepted = 0;
  std::int32_t declined = 0;
  std::int32_t invalid_charge_types = 0;

  bool operator==(const BatchCounts&) const = default;
};

// What the batch runs of a program share with the rest of it: the gateway object that
// every record goes through, the host of its calls (connection settings, log, response
// grid, ReplyCount and the counts the reply parser raises) and the counts. In the client
// they are the main window's, so that every import window shows the same counts.
class BatchSession {
 public:
  virtual ~BatchSession() = default;

  virtual GatewayClient& Gateway() = 0;
  virtual GatewayHost& TransactionHost() = 0;
  virtual BatchCounts Counts() const = 0;
  // A run begins: ReplyCount and every count back to 0, and the response grid hidden as
  // a page change hides it, so that the run's first reply starts it afresh.
  virtual void StartRun() = 0;
  virtual void RaiseInvalidChargeTypeCount() = 0;
  // The reports service as the settings reach it now.
  virtual ReportAccess Reports() = 0;
  // Where the runs' journals are kept.
  virtual JournalPlace Journals() const = 0;
};

// What a batch run needs of the front end that runs it.
class BatchRunHost {
 public:
  virtual ~BatchRunHost() = default;

  // Lets pending events run: where a cancel gets through.
  virtual void ProcessEvents() = 0;
  // An error box with an OK button, details (none when empty) behind its "Show
  // Details..." button; the run goes on once it is dismissed.
  virtual void ShowError(const std::string& message, const std::string& details) = 0;
  // The line line_number (from 1) has fields where the import data definition has
  // expected: the run stops before it. The windows show their mismatch box, which names
  // the line; a front end with options of its own says which to change.
  virtual void ShowMismatch(std::int32_t line_number, std::size_t fields, std::size_t expected) {
    ShowError(MismatchMessage(line_number, fields, expected), {});
  }
  // A warning with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;
  // Sending begins: from here until the run ends it is processing.
  virtual void ShowRunning() = 0;
  // The number (from 1) of the record last handled; 0 when a run begins.
  virtual void ShowRecordNumber(std::int32_t record_number) = 0;
  // After each record: the counts and the record's number, shown at once.
  virtual void ShowProgress(const BatchCounts& counts, std::int32_t record_number) = 0;
  // A record not sent because an earlier run sent it (or flagged it): record_number
  // from 1, with what the journal says of it.
  virtual void ShowSkipped(std::int32_t record_number, const LineRecord& record) = 0;
};

}  // namespace kavron
