/*
 * Turns the events of a batch import into one outcome per handled record, a progress line and
 * messages for the command line. CliBatchSession hands the run its gateway, host and counts, while
 * CliBatchRunHost receives the run's callbacks. Both hold the same kind of CliHost, and
 * ShowProgress learns what became of a record by comparing that host's counters with the values
 * kept from the record before. ShowRunning has to come before ShowProgress or ShowSkipped, since
 * it creates the progress line they update. The outcomes, errors and flagged lines gathered on the
 * way feed ErrorAt and InvalidChargeTypesMessage.
 */
#include "cli/batch_run.h"

#include <algorithm>

#include "batch/import_definition.h"
#include "cli/delimiter_option.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "grid/grid.h"

namespace kavron::cli {

namespace {

constexpr const char* kCancelling =
    "Cancelling: the record under way is finished, then the records handled leave the file.";

// The row the reply parser selected (its latest reply), one "header=value" line per cell.
std::string ReplyRow(CliHost& host) {
  Grid& grid = host.ResponseGrid();
  const int row = grid.RowCount() - 1;
  std::string text;
  for (int col = 0; col < grid.ColCount(); ++col) {
    const std::string header = grid.Cell(col, 0);
    const std::string value = grid.Cell(col, row);
    // A column is dropped only when both cells are empty; a value without a header stays, as
    // "=value".
    if (header.empty() && value.empty()) continue;
    text += header + "=" + value + "\n";
  }
  return text;
}

// "Declined 05 Do Not Honor": the cells of the reply's row under the headers "result",
// "responsecode" and "description" (those the reply has), else its first cell.
std::string ReplySummary(CliHost& host) {
  Grid& grid = host.ResponseGrid();
  const int row = grid.RowCount() - 1;
  std::string summary;
  // The order of these names, not of the columns, sets the order of the text. With a repeated
  // header the first column wins.
  for (const char* name : {"result", "responsecode", "description"}) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      if (grid.Cell(col, 0) != name) continue;
      if (!summary.empty()) summary += ' ';
      summary += grid.Cell(col, row);
      break;
    }
  }
  return summary.empty() ? grid.Cell(0, row) : summary;
}

// The delimiters a file is likely written with, for a line that does not fit.
constexpr char kLikelyDelimiters[] = {',', '\t', ';', '|'};

// The progress line's counts.
std::string CountsDetail(int accepted, int declined) {
  return "Accepted " + std::to_string(accepted) + "  Declined/Error " + std::to_string(declined);
}

}  // namespace

std::string RecordField(std::string_view line, const LineFormat& format, std::string_view name) {
  const std::vector<std::string> columns = ColumnTable(kImportDataDefinition);
  const std::vector<std::string> fields = ReadRecordLine(std::string(line), format);
  const auto column = std::ranges::find(columns, name);
  // Equal counts make the column's index valid in fields. An empty result can mean a line that
  // does not fit, an unknown name or a field that is itself empty.
  if (fields.size() != columns.size() || column == columns.end()) return {};
  return fields[static_cast<std::size_t>(column - columns.begin())];
}

std::string LineNumbers(const std::vector<std::int32_t>& numbers) {
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t last = i;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
    runs.push_back(std::to_string(numbers[i]) + (last > i ? " to " + std::to_string(numbers[last]) : ""));
    i = last + 1;
  }
  std::string text = numbers.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) text += i + 1 == runs.size() ? " and " : ", ";
    text += runs[i];
  }
  return text;
}

int ExitCodeOf(RecordResult result) {
  switch (result) {
    case RecordResult::kAccepted:
    case RecordResult::kNotSent:
    case RecordResult::kSentBefore:
      return kAllApproved;
    case RecordResult::kDeclined:
      return kSomeDeclined;
    case RecordResult::kErrorAnswer:
      return kErrorAnswer;
    case RecordResult::kNoAnswer:
    case RecordResult::kFailed:
      return kExchangeFailed;
    case RecordResult::kInvalidChargeType:
    case RecordResult::kDoesNotFit:
      return kBadUsage;
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn of a missing enumerator.
  return kBadUsage;
}

// The host counts accepted and declined records; invalid charge types are counted in the session,
// as CliHost has no counter for them.
BatchCounts CliBatchSession::Counts() const {
  return {.accepted = host_.Accepted(), .declined = host_.Declined(), .invalid_charge_types = invalid_charge_types_};
}

void CliBatchSession::StartRun() {
  host_.SetReplyCount(0);
  host_.ResponseGrid().SetVisible(false);
}

CliBatchRunHost::CliBatchRunHost(Console& console, CliHost& host, BatchImport& import, const LineFormat& format,
                                 bool keep_replies)
    : console_(console), host_(host), import_(import), format_(format), keep_replies_(keep_replies) {}

void CliBatchRunHost::ProcessEvents() {
  // Waiting also calls this, so it can run many times during one record; testing cancelled_ keeps
  // the cancel from being requested and announced again.
  if (cancelled_ || !InterruptCatcher::Interrupted() || !import_.Processing()) return;
  // The request comes back to this host's AskYesNo, which agrees. If it is refused all the same,
  // cancelled_ stays false and a later call tries again.
  if (!import_.RequestCancel(*this)) return;
  cancelled_ = true;
  if (progress_) {
    progress_->Message(MessageText(kCancelling));
  } else {
    PrintMessage(console_.err, kCancelling);
    console_.err.flush();
  }
}

void CliBatchRunHost::ShowError(const std::string& message, const std::string& /*details*/) {
  // Filed under the number of outcomes so far, the key ErrorAt looks up: an error shown after 3
  // handled records is stored with 3.
  errors_.emplace_back(outcomes_.size(), message);
  host_.ShowMessage(message);
}

void CliBatchRunHost::ShowMismatch(std::int32_t line_number, std::size_t fields, std::size_t expected) {
  // Line numbers start at 1 and the list at 0; at() throws for a number outside the file.
  const std::string_view line = import_.Lines().at(static_cast<std::size_t>(line_number - 1));
  std::string message = "Line " + std::to_string(line_number) + " has " + std::to_string(fields) +
                        (fields == 1 ? " field" : " fields") + " where a record has " + std::to_string(expected) +
                        ", read with --delimiter " + DelimiterOptionValue(format_.delimiter) + ". " +
                        (line_number == 1 ? "Nothing was sent." : "The run stopped before it.") +
                        "\nRun it with the --delimiter the file was written with";
  // Counts the line's fields again with each other likely delimiter and names the first that gives
  // the expected number, so the order of the list decides when several fit.
  for (const char delimiter : kLikelyDelimiters) {
    if (delimiter == format_.delimiter) continue;
    if (RecordFieldCount(line, {.delimiter = delimiter, .quoted = format_.quoted}) != expected) continue;
    message +=
        " (with --delimiter " + DelimiterOptionValue(delimiter) + " the line has " + std::to_string(expected) + ")";
    break;
  }
  ShowError(message + ".", {});
}

void CliBatchRunHost::ShowRunning() {
  progress_.emplace(console_, "records");
  record_start_ = std::chrono::steady_clock::now();
}

void CliBatchRunHost::ShowProgress(const BatchCounts& counts, std::int32_t record_number) {
  record_number_ = record_number;
  RecordOutcome outcome;
  // Taken before record_start_ is reset, or the time would come out near zero.
  outcome.time = SinceLastRecord();
  record_start_ = std::chrono::steady_clock::now();
  // The counter that rose since the last record tells the result: with accepted_ at 4, a host
  // count of 5 means this record was accepted. When none rose, the reply held no answer.
  if (counts.invalid_charge_types > invalid_charge_types_) {
    const std::string charge_type =
        RecordField(import_.Lines().at(static_cast<std::size_t>(record_number - 1)), format_, "ChargeType");
    outcome.result = RecordResult::kInvalidChargeType;
    outcome.message = "Invalid Charge Type \"" + charge_type + "\": the record was not sent";
    invalid_lines_.push_back(record_number);
    if (!format_.quoted && charge_type.starts_with('"')) {
      quoted_charge_types_ = true;
      outcome.message += " (its fields stand in quotation marks: --quoted reads them without)";
    }
  } else if (host_.Accepted() > accepted_) {
    outcome.result = RecordResult::kAccepted;
    if (keep_replies_) outcome.reply = ReplyRow(host_);
  } else if (host_.Declined() > declined_) {
    outcome.result = RecordResult::kDeclined;
    outcome.message = ReplySummary(host_);
    if (keep_replies_) outcome.reply = ReplyRow(host_);
  } else if (host_.ErrorAnswers() > error_answers_) {
    outcome.result = RecordResult::kErrorAnswer;
    // ShowErrorAnswer raises the count and appends its text together, so the last message belongs
    // to this record.
    outcome.message = host_.Messages().back();
  } else {
    outcome.result = RecordResult::kNoAnswer;
    outcome.message = kNoAnswer;
    host_.ShowMessage(kNoAnswer);
  }
  // These become the baseline for the next record; a value left stale here would make the next
  // record seem to have this one's result.
  invalid_charge_types_ = counts.invalid_charge_types;
  accepted_ = host_.Accepted();
  declined_ = host_.Declined();
  error_answers_ = host_.ErrorAnswers();
  outcomes_.push_back(std::move(outcome));

  progress_->Update(record_number, static_cast<std::int64_t>(import_.Lines().size()),
                    CountsDetail(counts.accepted, counts.declined));
}

void CliBatchRunHost::ShowSkipped(std::int32_t record_number, const LineRecord& record) {
  RecordOutcome outcome;
  outcome.result = RecordResult::kSentBefore;
  outcome.message = record.state == LineRecord::State::kFlagged
                        ? "Not sent in an earlier run, for its charge type"
                        : "Sent in an earlier run (" + record.result +
                              (record.gate_id.empty() ? std::string() : ", gate id " + record.gate_id) + ")";
  outcomes_.push_back(std::move(outcome));
  // Restarts the clock so that the time spent on a skipped record is not counted towards the next
  // one.
  record_start_ = std::chrono::steady_clock::now();
  progress_->Update(record_number, static_cast<std::int64_t>(import_.Lines().size()),
                    CountsDetail(host_.Accepted(), host_.Declined()));
}

void CliBatchRunHost::Finish() {
  // There is no progress line when the run ended before ShowRunning.
  if (progress_) progress_->Finish();
}

std::string CliBatchRunHost::InvalidChargeTypesMessage() const {
  if (invalid_lines_.empty()) return {};
  std::string message = "Not sent, for a charge type that is no credit card type: " + LineNumbers(invalid_lines_) + ".";
  if (!quoted_charge_types_) return message;
  message += "\nThe fields stand in quotation marks, which the run kept: ";
  // Where nothing went out, the run journal holds every line as not sent for its charge
  // type: only --resend sends them then.
  const bool nothing_sent = errors_.empty() && std::ranges::all_of(outcomes_, [](const RecordOutcome& outcome) {
                              return outcome.result == RecordResult::kInvalidChargeType;
                            });
  // One record with another outcome, or one error shown, is enough to leave out the advice on
  // --resend.
  return message + (nothing_sent ? "run it again with --quoted and --resend to read them without (nothing was sent)."
                                 : "--quoted reads them without.");
}

std::string CliBatchRunHost::ErrorAt(std::size_t handled) const {
  for (const auto& [count, message] : errors_) {
    if (count == handled) return message;
  }
  return {};
}

std::chrono::duration<double> CliBatchRunHost::SinceLastRecord() const {
  return std::chrono::steady_clock::now() - record_start_;
}

}  // namespace kavron::cli
