#include "batch/batch_import.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "app/logic/gateway_client.h"
#include "batch/batch_file.h"
#include "batch/batch_messages.h"
#include "batch/batch_record.h"
#include "batch/import_definition.h"
#include "platform/error.h"

namespace kavron {
namespace {

// Clears a flag when the scope ends, also by an exception.
class ClearOnExit {
 public:
  explicit ClearOnExit(bool& flag) : flag_(flag) {}
  ~ClearOnExit() { flag_ = false; }
  ClearOnExit(const ClearOnExit&) = delete;
  ClearOnExit& operator=(const ClearOnExit&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void BatchImport::Import(const std::string& path) {
  std::vector<std::string> lines = ReadBatchFile(path);
  import_file_name_ = path;
  lines_ = std::move(lines);
  invalid_lines_.clear();
  saved_invalid_lines_ = 0;
}

BatchRunEnd BatchImport::Run(BatchSession& session, BatchRunHost& host, const BatchRunOptions& options) {
  columns_ = ColumnTable(kImportDataDefinition);
  session.StartRun();
  host.ShowRecordNumber(0);
  if (lines_.empty()) throw Error(std::string(kNothingToProcess));
  if (const std::size_t fields = ReadRecordLine(lines_.front(), options.format).size(); fields != FieldCount()) {
    host.ShowMismatch(1, fields, FieldCount());
    return BatchRunEnd::kNotStarted;
  }

  processing_ = true;
  const ClearOnExit end_processing(processing_);
  processed_count_ = 0;
  host.ShowRunning();

  bool failed = false;
  std::string failure;
  std::string failure_details;  // where the failed call went, for the box's details
  std::size_t index = 0;
  for (; index < lines_.size(); ++index) {
    host.ProcessEvents();
    const std::string line = lines_[index];
    const auto number = static_cast<std::int32_t>(index + 1);
    const std::vector<std::string> fields = ReadRecordLine(line, options.format);
    if (fields.size() != FieldCount()) {
      host.ShowMismatch(number, fields.size(), FieldCount());
      break;
    }
    if (cancel_requested_) break;
    if (HoldsMarkup(fields)) {
      host.ShowError(MarkupMessage(number), {});
      break;
    }
    const TransactionInputs inputs =
        RecordInputs(fields, columns_, options.allow_duplicates, [&host] { host.ProcessEvents(); });
    if (IsCreditCardChargeType(inputs.transaction_type)) {
      try {
        session.Gateway().ProcessTransaction(session.TransactionHost(), inputs);
      } catch (const Error& error) {
        failed = true;
        failure = error.what();
        failure_details = error.Details();
        break;
      } catch (const std::exception& error) {
        failed = true;
        failure = error.what();
        break;
      }
    } else {
      session.RaiseInvalidChargeTypeCount();
      invalid_lines_.push_back(line);
    }
    host.ShowProgress(session.Counts(), number);
    processed_count_ = number;
  }
  processing_ = false;

  if (failed || cancel_requested_) {
    cancel_requested_ = false;
    const std::int32_t handled = processed_count_;
    const std::string write_error = RemoveHandledLines();
    if (failed) {
      host.ShowError(RunFailedMessage(failure, handled + 1, write_error.empty() ? handled : 0), failure_details);
    }
    if (!write_error.empty()) host.ShowError(write_error, {});
    return BatchRunEnd::kCancelled;
  }

  const bool all_sent = index == lines_.size();
  if (all_sent) lines_.clear();
  try {
    SaveInvalidChargeTypeLines();
  } catch (const std::exception& error) {
    host.ShowError(error.what(), {});
  }
  return all_sent ? BatchRunEnd::kAllSent : BatchRunEnd::kStopped;
}

std::string BatchImport::RemoveHandledLines() {
  const auto handled = static_cast<std::size_t>(processed_count_);
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(handled));
  try {
    // Flagged lines go to their file first: no line is ever only in memory.
    SaveInvalidChargeTypeLines();
    if (handled > 0) WriteBatchFile(import_file_name_, lines_);
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

bool BatchImport::RequestCancel(BatchRunHost& host) {
  if (!processing_ || cancel_requested_) return false;
  if (!host.AskYesNo(std::string(kCancelQuestion))) return false;
  cancel_requested_ = processing_;
  return cancel_requested_;
}

std::string BatchImport::SaveInvalidChargeTypeLines() {
  if (invalid_lines_.empty()) return {};
  const std::string path = InvalidChargeTypesFileName(import_file_name_);
  if (saved_invalid_lines_ < invalid_lines_.size()) {
    std::error_code no_file;
    std::vector<std::string> lines;
    if (std::filesystem::exists(path, no_file)) lines = ReadBatchFile(path);
    lines.insert(lines.end(), invalid_lines_.begin() + static_cast<std::ptrdiff_t>(saved_invalid_lines_),
                 invalid_lines_.end());
    WriteBatchFile(path, lines);
    saved_invalid_lines_ = invalid_lines_.size();
  }
  return path;
}

}  // namespace kavron
