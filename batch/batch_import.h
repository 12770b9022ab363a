#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "batch/batch_file.h"
#include "batch/batch_journal.h"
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
  kNotStarted,  // the first line does not fit the import data definition, or the run
                // journal cannot be written: nothing sent
  kAllSent,     // every line handled: the lines are emptied, the file is unchanged
  kStopped,     // a line that does not fit, or holds markup, or the journal failed:
                // every line is kept
  kCancelled,   // a confirmed cancel or a failed submission: the lines handled before
                // it left the lines and the file
};

// What to do with the lines that the run journal shows handled before (sent, flagged
// for their charge type, or taken as sent): skip them, or send every line again.
enum class ResumeChoice { kSkipHandled, kSendAll };

// A line in doubt that the reports service could not settle: its index in the lines,
// and why.
struct UnsettledLine {
  std::size_t index = 0;
  std::string reason;
};

// An imported batch file and its runs, for every front end: the lines of the file, the
// run that submits them one by one through the gateway object, the cancel, the rewrite
// of the file after a cancel, the lines flagged for an invalid charge type, and the run
// journal that keeps what every run sent (batch/batch_journal.h), so that no line is
// sent twice without the operator's decision.
class BatchImport {
 public:
  // Removes the temporary files that rewrites of the file killed halfway left beside it
  // (RemoveStaleTemporaryFiles). Reads every line of the file at path (line ends as
  // SplitBatchLines takes them) in place of the lines imported before, and forgets the
  // lines flagged for the file imported before (save them first). No line is examined. Then reads the file's run
  // journal in place (what it says is in Journal(); it never throws). Throws the file's
  // errors (ReadBatchFile); what was imported before then stays.
  void Import(const std::string& path, const JournalPlace& place);

  const std::string& ImportFileName() const { return import_file_name_; }
  const BatchLines& Lines() const { return lines_; }
  const BatchJournal& Journal() const { return journal_; }
  // From the moment sending begins until the run has ended.
  bool Processing() const { return processing_; }
  bool CancelRequested() const { return cancel_requested_; }
  // The number of records handled in the current run (sent, skipped, or flagged and
  // not sent).
  std::int32_t ProcessedCount() const { return processed_count_; }
  // The number of fields a record must have, from the import data definition; set when
  // a run begins.
  std::size_t FieldCount() const { return columns_.size(); }
  // The lines flagged for an invalid charge type, as they were read, oldest first.
  const std::vector<std::string>& InvalidChargeTypeLines() const { return invalid_lines_; }

  // Whether the operator must choose before the next run: the journal shows lines of
  // the file handled before, or cannot be trusted (then only kSendAll may be chosen,
  // and the journal is set aside). Set again after every run that leaves lines handled.
  bool ResumeChoicePending() const { return choice_pending_; }
  void ChooseResume(ResumeChoice choice);

  // When the handled lines are skipped: asks the reports service about each line in
  // doubt (SearchInDoubt, each line read with format), writes in the journal what it
  // finds (found: taken as sent; not found: sent again), and returns those it cannot
  // tell, each to be given DecideInDoubt. Throws the journal's errors.
  std::vector<UnsettledLine> SettleInDoubt(BatchSession& session, const LineFormat& format);
  // The operator's decision on a line the reports service could not settle: send it
  // again, or take it as sent (which the journal keeps). Throws the journal's errors.
  void DecideInDoubt(std::size_t index, bool send);

  // Submits the lines one after another, first to last. The session starts the run
  // (counts, ReplyCount and the response grid afresh) and the record number shows 0;
  // the first line must fit the import data definition, or the mismatch (ShowMismatch,
  // naming the line) ends the run before anything is sent (no lines: throws kavron::Error
  // kNothingToProcess), and so does a journal that cannot be written. Throws
  // kavron::Error while a choice is pending or a line in doubt is undecided. Then, for
  // each line: events run; a line that does not fit shows the mismatch and stops the
  // run before it; a confirmed cancel stops it there; a line the journal shows handled
  // is skipped (ShowSkipped) when that was chosen; a record whose charge type is not a
  // credit card type is flagged (counted, kept for the ".Errors" file) and not sent; a
  // record whose sent fields hold markup shows MarkupMessage and stops the run; any
  // other is journaled, submitted, its reply parsed and journaled, and the progress
  // shown. A failed submission ends the run at that record and then is handled as a
  // confirmed cancel, its error shown with RunFailedMessage; the journal keeps the
  // record as unsent when the error says its request never went out
  // (Delivery::kNothingSent), else in doubt. After a confirmed cancel
  // the records handled leave the lines, and the file is rewritten atomically with the
  // rest (untouched when none was handled). A journal that cannot be written stops the
  // run and keeps every line. Flagged lines are saved at every end once sending began,
  // before the file is rewritten. Errors of these writes are shown, not thrown.
  BatchRunEnd Run(BatchSession& session, BatchRunHost& host, const BatchRunOptions& options);

  // During a run with no cancel pending: asks kCancelQuestion, and on Yes the run stops
  // before its next record. True when a cancel was confirmed.
  bool RequestCancel(BatchRunHost& host);
  // The same cancel, confirmed without the question (the program is asked to stop).
  bool Cancel();

  // Adds the flagged lines not saved yet to the ".Errors" file of ImportFileName, after
  // the lines it holds, atomically. Returns that file's name, or "" when no line has
  // been flagged. Throws the file's errors; the lines then stay unsaved.
  std::string SaveInvalidChargeTypeLines();

 private:
  // The records handled leave the lines; the flagged lines are saved and the file is
  // rewritten with the rest, the journal told before and after. Returns the error of a
  // write that failed, or "" (rewritten: whether the file was).
  std::string RemoveHandledLines(bool& rewritten);
  // Reads the journal again over lines, and whether a choice is pending.
  void LoadJournal(const BatchLines& lines);
  bool Skips(std::size_t index) const;
  bool HasUndecidedInDoubt() const;

  std::string import_file_name_;
  JournalPlace place_;
  BatchLines lines_;
  std::vector<std::string> columns_;
  BatchJournal journal_;
  bool choice_pending_ = false;
  ResumeChoice choice_ = ResumeChoice::kSkipHandled;
  std::set<std::size_t> resend_;  // lines in doubt the operator chose to send again
  bool processing_ = false;
  bool cancel_requested_ = false;
  std::int32_t processed_count_ = 0;
  std::vector<std::string> invalid_lines_;
  std::size_t saved_invalid_lines_ = 0;
};

}  // namespace kavron
