#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_line.h"
#include "batch/batch_run_host.h"

namespace kavron {

// How a run reads its records and what it sends besides them, taken when it begins.
struct BatchRunOptions {
  LineFormat format;  // the run's delimiter and quoting
  bool allow_duplicates = false;
};

// How a run ended.
enum class BatchRunEnd {
  kNotStarted,  // the first line does not fit the import data definition: nothing sent
  kAllSent,     // every line handled: the lines are emptied, the file is unchanged
  kStopped,     // a line that does not fit, or holds markup: every line is kept
  kCancelled,   // a confirmed cancel or a failed submission: the lines handled before
                // it left the lines and the file
};

// An imported batch file and its runs, for every front end: the lines of the file, the
// run that submits them one by one through the gateway object, the cancel, the rewrite
// of the file after a cancel, and the lines flagged for an invalid charge type.
class BatchImport {
 public:
  // Reads every line of the file at path (line ends as SplitBatchLines takes them) in
  // place of the lines imported before, and forgets the lines flagged for the file
  // imported before (save them first). No line is examined. Throws the file's errors
  // (ReadBatchFile); what was imported before then stays.
  void Import(const std::string& path);

  const std::string& ImportFileName() const { return import_file_name_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // From the moment sending begins until the run has ended.
  bool Processing() const { return processing_; }
  bool CancelRequested() const { return cancel_requested_; }
  // The number of records handled in the current run (sent, or flagged and not sent).
  std::int32_t ProcessedCount() const { return processed_count_; }
  // The number of fields a record must have, from the import data definition; set when
  // a run begins.
  std::size_t FieldCount() const { return columns_.size(); }
  // The lines flagged for an invalid charge type, as they were read, oldest first.
  const std::vector<std::string>& InvalidChargeTypeLines() const { return invalid_lines_; }

  // Submits the lines one after another, first to last. The session starts the run
  // (counts, ReplyCount and the response grid afresh) and the record number shows 0; the first line must fit the import
  // data definition, or the mismatch (ShowMismatch) ends the run before anything is sent (no lines: throws
  // kavron::Error kNothingToProcess). Then, for each line: events run; a line that does not fit shows the mismatch and
  // stops the run before it; a confirmed cancel stops it there; a line holding markup shows MarkupMessage and stops it;
  // a record whose charge type is not a credit card type is flagged (counted, kept for the ".Errors" file) and not
  // sent; any other is submitted, its reply parsed, and the progress shown. A failed submission ends the run at that
  // record and then is handled as a confirmed cancel, its error shown with RunFailedMessage. After a confirmed cancel
  // the records handled leave the lines, and the file is rewritten atomically with the rest (untouched when none was
  // handled). Flagged lines are saved at every end once sending began, before the file is rewritten. Errors of these
  // writes are shown, not thrown.
  BatchRunEnd Run(BatchSession& session, BatchRunHost& host, const BatchRunOptions& options);

  // During a run with no cancel pending: asks kCancelQuestion, and on Yes the run stops
  // before its next record. True when a cancel was confirmed.
  bool RequestCancel(BatchRunHost& host);

  // Adds the flagged lines not saved yet to the ".Errors" file of ImportFileName, after
  // the lines it holds, atomically. Returns that file's name, or "" when no line has
  // been flagged. Throws the file's errors; the lines then stay unsaved.
  std::string SaveInvalidChargeTypeLines();

 private:
  // The records handled leave the lines; the flagged lines are saved and the file is
  // rewritten with the rest. Returns the error of a write that failed, or "".
  std::string RemoveHandledLines();

  std::string import_file_name_;
  std::vector<std::string> lines_;
  std::vector<std::string> columns_;
  bool processing_ = false;
  bool cancel_requested_ = false;
  std::int32_t processed_count_ = 0;
  std::vector<std::string> invalid_lines_;
  std::size_t saved_invalid_lines_ = 0;
};

}  // namespace kavron
