/*
 * Submits the lines of an imported file one at a time and journals each submission before and
 * after it, so that a run cut off midway shows which line may have gone out. Import loads the
 * lines and the journal; a pending choice or an undecided line in doubt then holds Run back until
 * ChooseResume, SettleInDoubt or DecideInDoubt has dealt with it. Indexes count from 0 in memory
 * and from 1 in the journal, and lines_, the journal's review and resend_ must share one
 * numbering.
 */
#include "batch/batch_import.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "batch/batch_file.h"
#include "batch/batch_messages.h"
#include "batch/batch_record.h"
#include "batch/import_definition.h"
#include "batch/in_doubt_search.h"
#include "batch/journal_messages.h"
#include "batch/reply_outcome.h"
#include "core/gateway_client.h"
#include "core/transaction_types.h"
#include "platform/atomic_file.h"
#include "platform/error.h"

namespace kavron {
namespace {

using State = LineRecord::State;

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

// Ends the journal's writing when the scope ends by an exception (its own errors are
// then beside the point).
class EndJournalOnExit {
 public:
  explicit EndJournalOnExit(BatchJournal& journal) : journal_(journal) {}
  ~EndJournalOnExit() {
    if (!journal_.Writing()) return;
    // An exception that leaves a destructor ends the program, so it is caught here. Code that
    // needs to know of End's error calls End itself before the scope closes.
    try {
      journal_.End();
    } catch (const std::exception&) {
      // The run's own error goes on.
    }
  }
  EndJournalOnExit(const EndJournalOnExit&) = delete;
  EndJournalOnExit& operator=(const EndJournalOnExit&) = delete;

 private:
  BatchJournal& journal_;
};

constexpr std::string_view kChooseFirst =
    "The run journal shows lines of this file handled before: choose whether to skip them first.";

}  // namespace

void BatchImport::Import(const std::string& path, const JournalPlace& place) {
  // What a rewrite killed halfway left beside the file holds lines of it: it goes.
  RemoveStaleTemporaryFiles(path);
  // Read into a local first: if this throws, the members still describe the file imported before.
  BatchLines lines = ReadBatchFile(path);
  import_file_name_ = path;
  place_ = place;
  lines_ = std::move(lines);
  invalid_lines_.clear();
  saved_invalid_lines_ = 0;
  columns_ = ColumnTable(kImportDataDefinition);
  LoadJournal(lines_);
}

void BatchImport::LoadJournal(const BatchLines& lines) {
  journal_.Load(place_, import_file_name_, lines);
  choice_pending_ = journal_.Review().AnyHandled() || (journal_.Usable() && !journal_.Problem().empty());
  // Neither a choice nor a decision outlives a load: a kSendAll picked for one run must not resend
  // lines in the next, and the indexes in resend_ belong to the lines as they were numbered then.
  choice_ = ResumeChoice::kSkipHandled;
  resend_.clear();
}

void BatchImport::ChooseResume(ResumeChoice choice) {
  // When the journal has a problem its review is no ground for skipping, so kSkipHandled is turned
  // into kSendAll.
  choice_ = journal_.Problem().empty() ? choice : ResumeChoice::kSendAll;
  choice_pending_ = false;
}

bool BatchImport::Skips(std::size_t index) const {
  if (choice_ != ResumeChoice::kSkipHandled) return false;
  const State state = journal_.Review().lines[index].state;
  // A line in doubt is not skipped: Run does not start while one is undecided, so one still in
  // doubt here was chosen to be sent again.
  return state == State::kSent || state == State::kFlagged;
}

bool BatchImport::HasUndecidedInDoubt() const {
  if (choice_ != ResumeChoice::kSkipHandled) return false;
  for (const auto& [index, record] : journal_.Review().lines.Known()) {
    if (record.state == State::kInDoubt && !resend_.contains(index)) return true;
  }
  return false;
}

std::vector<UnsettledLine> BatchImport::SettleInDoubt(BatchSession& session, const LineFormat& format) {
  std::vector<UnsettledLine> unsettled;
  if (choice_ != ResumeChoice::kSkipHandled || journal_.Review().in_doubt == 0) return unsettled;
  const EndJournalOnExit end_journal(journal_);
  journal_.Begin();
  {
    // The indexes are collected before the lookups, so that no walk over the review is under way
    // when Settle is called below.
    std::vector<std::size_t> in_doubt;
    for (const auto& [index, record] : journal_.Review().lines.Known()) {
      if (record.state == State::kInDoubt && !resend_.contains(index)) in_doubt.push_back(index);
    }
    for (const std::size_t i : in_doubt) {
      const LineRecord record = journal_.Review().lines[i];
      const std::vector<std::string> fields = ReadRecordLine(lines_[i], format);
      if (fields.size() != columns_.size()) {
        // Without one field for each column there is nothing sound to search by. No entry is
        // written, so the line stays in doubt until DecideInDoubt.
        unsettled.push_back({i, "the line does not fit the import data definition as the file is read now"});
        continue;
      }
      const InDoubtFinding finding =
          SearchInDoubt(session, RecordInputs(fields, columns_, false, {}), record, journal_.Review().gate_ids);
      if (finding.outcome == InDoubtFinding::Outcome::kUnknown) {
        unsettled.push_back({i, finding.reason});
        continue;
      }
      const std::string_view result =
          finding.outcome == InDoubtFinding::Outcome::kFound ? kResultFound : kResultNotFound;
      const auto number = static_cast<std::int64_t>(i + 1);
      // The entry is written before the review changes: if Append throws, the line is still in
      // doubt in memory too.
      journal_.Append(
          MakeEntry(JournalEvent::kReply, number, journal_.LineDigest(i), std::string(result), finding.gate_id));
      journal_.Settle(i, result, finding.gate_id);
    }
  }
  journal_.End();
  return unsettled;
}

void BatchImport::DecideInDoubt(std::size_t index, bool send) {
  // The decision to send is kept in resend_ only, not in the journal, so the next LoadJournal
  // forgets it.
  if (send) {
    resend_.insert(index);
    return;
  }
  const EndJournalOnExit end_journal(journal_);
  journal_.Begin();
  journal_.Append(MakeEntry(JournalEvent::kReply, static_cast<std::int64_t>(index + 1), journal_.LineDigest(index),
                            std::string(kResultSkipped)));
  journal_.End();
  // Settled only once End has returned, so that a journal error leaves the line undecided and Run
  // still refuses to start.
  journal_.Settle(index, kResultSkipped, {});
}

// Works in three parts: checks that can end the run before anything is sent; the loop, where a
// break leaves index on the line it stopped at; and the wrap-up, which works out the result from
// index, the cancel flag, failed (a submission) and journal_failure (the journal).
BatchRunEnd BatchImport::Run(BatchSession& session, BatchRunHost& host, const BatchRunOptions& options) {
  columns_ = ColumnTable(kImportDataDefinition);
  session.StartRun();
  host.ShowRecordNumber(0);
  if (lines_.empty()) throw Error(std::string(kNothingToProcess));
  // Only the first line is checked ahead; a later one that does not fit stops the loop when it is
  // reached.
  const std::size_t first_fields = RecordFieldCount(lines_[0], options.format);
  if (first_fields != FieldCount()) {
    host.ShowMismatch(1, first_fields, FieldCount());
    return BatchRunEnd::kNotStarted;
  }
  if (choice_pending_ || HasUndecidedInDoubt()) throw Error(std::string(kChooseFirst));
  const EndJournalOnExit end_journal(journal_);
  try {
    journal_.Begin();
    JournalEntry run = MakeEntry(JournalEvent::kRun);
    run.site = session.TransactionHost().Connection().site_id;
    journal_.Append(std::move(run));
  } catch (const Error& error) {
    host.ShowError(error.what(), {});
    return BatchRunEnd::kNotStarted;
  }

  processing_ = true;
  // Serves an exception out of the loop. Otherwise the flag is cleared right after the loop, so
  // that no cancel is taken during the wrap-up.
  const ClearOnExit end_processing(processing_);
  processed_count_ = 0;
  host.ShowRunning();

  bool failed = false;
  std::string failure;
  std::string failure_details;  // where the failed call went, for the box's details
  Delivery failure_delivery = Delivery::kUntold;
  std::string journal_failure;  // the journal's write error that stopped the run
  bool journal_failed_after_send = false;
  std::size_t index = 0;
  // The line at index, journaled.
  std::vector<std::string> fields;  // of the line at index; one set of strings for every line
  std::string digest;               // of the line at index, once it is journaled
  const auto journal = [&](JournalEvent event, std::string_view result = {}, std::string gate_id = {}) {
    // Worked out at the line's first entry and used again for its reply; a skipped line needs
    // none.
    if (digest.empty()) digest = journal_.LineDigest(index);
    journal_.Append(
        MakeEntry(event, static_cast<std::int64_t>(index + 1), digest, std::string(result), std::move(gate_id)));
  };
  for (; index < lines_.size(); ++index) {
    digest.clear();
    host.ProcessEvents();
    const std::string_view line = lines_[index];
    const auto number = static_cast<std::int32_t>(index + 1);
    ReadRecordLine(line, options.format, fields);
    if (fields.size() != FieldCount()) {
      host.ShowMismatch(number, fields.size(), FieldCount());
      break;
    }
    // Tested after the field count, so a line that does not fit is still reported when a cancel is
    // pending. A cancel that arrives after this point lets the record go out and stops the run at
    // the next one.
    if (cancel_requested_) break;
    if (Skips(index)) {
      host.ShowSkipped(number, journal_.Review().lines[index]);
      processed_count_ = number;
      continue;
    }
    const TransactionInputs inputs =
        RecordInputs(fields, columns_, options.allow_duplicates, [&host] { host.ProcessEvents(); });
    if (IsCreditCardType(inputs.transaction_type)) {
      if (SendsMarkup(inputs, columns_)) {
        host.ShowError(MarkupMessage(number), {});
        break;
      }
      // The entry must stand before the request goes out: a crash between the two leaves the
      // record in doubt instead of unmentioned. If it cannot be written, the record is not sent.
      try {
        journal(JournalEvent::kSend);
      } catch (const Error& error) {
        journal_failure = error.what();
        break;
      }
      ObservingHost observed(session.TransactionHost());
      std::string reply;
      try {
        reply = session.Gateway().ProcessTransaction(observed, inputs);
      } catch (const std::exception& error) {
        failed = true;
        failure = error.what();
        // Other exception types leave the delivery at kUntold, so their record is journaled as
        // kResultFailed.
        if (const auto* ours = dynamic_cast<const Error*>(&error)) {
          failure_details = ours->Details();
          failure_delivery = ours->RequestDelivery();
        }
        // Only a failure that says the request never began to go out (a call that failed,
        // or was given up, before) clears the record: any other (a reset, a timeout, a
        // reply cut short, a SOAP fault) may come after the gateway took it.
        const bool nothing_sent = failure_delivery == Delivery::kNothingSent;
        try {
          journal(JournalEvent::kReply, nothing_sent ? kResultUnsent : kResultFailed);
        } catch (const Error&) {
          // The send line stands: the record is in doubt, which is looked up before it
          // goes out again.
        }
        // Leaves processed_count_ at the record before: when the fifth fails it is 4, and only the
        // first four leave the lines.
        break;
      }
      try {
        journal(JournalEvent::kReply, observed.Result(), GateIdOfReply(reply));
      } catch (const Error& error) {
        // No break here: the record has gone out, so it is first counted and shown, and the run
        // stops at the foot of the loop.
        journal_failure = error.what();
        journal_failed_after_send = true;
      }
    } else {
      session.RaiseInvalidChargeTypeCount();
      // Copied into a string of its own, since line is only a view into the buffer of lines_.
      invalid_lines_.emplace_back(line);
      try {
        journal(JournalEvent::kReply, kResultFlagged);
      } catch (const Error& error) {
        journal_failure = error.what();
        journal_failed_after_send = true;
      }
    }
    host.ShowProgress(session.Counts(), number);
    processed_count_ = number;
    if (!journal_failure.empty()) break;
  }
  processing_ = false;

  // A break on the very last line also gives false, because index has not moved past it.
  const bool all_sent = index == lines_.size();
  const bool cancelled = cancel_requested_;
  // Cleared for the next run, which would otherwise stop at its first line.
  cancel_requested_ = false;
  // Later tests win: a failure hides a cancel, and a cancel hides completion.
  std::string_view how = all_sent ? kEndComplete : kEndStopped;
  if (cancelled) how = kEndCancelled;
  if (failed || !journal_failure.empty()) how = kEndFailed;
  try {
    // Line numbers start at 1, which leaves 0 for a complete run; a run stopped at index 6 writes
    // 7.
    journal_.Append(
        MakeEntry(JournalEvent::kEnd, all_sent ? 0 : static_cast<std::int64_t>(index + 1), {}, std::string(how)));
  } catch (const Error& error) {
    if (journal_failure.empty()) journal_failure = error.what();
  }

  BatchLines journaled = lines_;  // the lines as the journal numbers them
  BatchRunEnd end = all_sent ? BatchRunEnd::kAllSent : BatchRunEnd::kStopped;
  std::string write_error;
  bool rewritten = false;
  // A cancel confirmed while the last record was being sent comes here too, although all_sent is
  // true: every line leaves and the file is rewritten empty.
  if (journal_failure.empty() && (failed || cancelled)) {
    const std::int32_t handled = processed_count_;
    write_error = RemoveHandledLines(rewritten);
    if (rewritten) journaled = lines_;
    if (failed) {
      // After four handled records the failed one is number 5. The last argument is 0 whenever a
      // write error is at hand.
      host.ShowError(RunFailedMessage(failure, failure_delivery, handled + 1, write_error.empty() ? handled : 0),
                     failure_details);
    }
    end = BatchRunEnd::kCancelled;
  }
  try {
    // Ended only now, because RemoveHandledLines still appends its own entries.
    journal_.End();
  } catch (const Error& error) {
    if (journal_failure.empty()) journal_failure = error.what();
  }
  if (!journal_failure.empty()) {
    host.ShowError(
        JournalFailedMessage(journal_failure, static_cast<std::int32_t>(index + 1), journal_failed_after_send), {});
    end = all_sent ? BatchRunEnd::kAllSent : BatchRunEnd::kStopped;
  }
  if (!write_error.empty()) host.ShowError(write_error, {});

  if (end == BatchRunEnd::kAllSent) lines_.clear();
  // After a cancel RemoveHandledLines has already tried to save them.
  if (end != BatchRunEnd::kCancelled) {
    try {
      SaveInvalidChargeTypeLines();
    } catch (const std::exception& error) {
      host.ShowError(error.what(), {});
    }
  }
  // The journal has to be loaded over the lines as it numbers them. If 4 of 10 lines were handled
  // but the file was not rewritten, it is read against all 10, and then the first 4 are dropped
  // from it to match lines_.
  LoadJournal(end == BatchRunEnd::kAllSent ? lines_ : journaled);
  if (end == BatchRunEnd::kCancelled && !rewritten) journal_.RemoveFirstLines(journaled.size() - lines_.size());
  return end;
}

std::string BatchImport::RemoveHandledLines(bool& rewritten) {
  rewritten = false;
  const auto handled = static_cast<std::size_t>(processed_count_);
  // Memory goes first: when a write below fails, the handled lines are gone from lines_ while the
  // file may still hold them, which the caller learns from rewritten.
  lines_.RemoveFirst(handled);
  try {
    // Flagged lines go to their file first: no line is ever only in memory.
    SaveInvalidChargeTypeLines();
    if (handled > 0) {
      const auto content = [this](const ContentSink& write) { WriteBatchLines(lines_, write); };
      // The count of dropped lines and the digest of the coming content are journaled before the
      // file is replaced, so a crash in between leaves a record of what was about to happen. The
      // digest and the file both come from the same function, hence from the same bytes.
      journal_.Append(MakeEntry(JournalEvent::kRewrite, static_cast<std::int64_t>(handled), journal_.Digest(content)));
      WriteFileAtomically(import_file_name_, content);
      // Set before the closing entry: the file is already the short one, even if that entry cannot
      // be written.
      rewritten = true;
      journal_.Append(MakeEntry(JournalEvent::kRewritten));
    }
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

bool BatchImport::RequestCancel(BatchRunHost& host) {
  if (!processing_ || cancel_requested_) return false;
  if (!host.AskYesNo(std::string(kCancelQuestion))) return false;
  // Cancel tests the state again, which matters if the run ended while the question stood open.
  return Cancel();
}

bool BatchImport::Cancel() {
  if (!processing_ || cancel_requested_) return false;
  cancel_requested_ = true;
  return true;
}

std::string BatchImport::SaveInvalidChargeTypeLines() {
  if (invalid_lines_.empty()) return {};
  const std::string path = InvalidChargeTypesFileName(import_file_name_);
  // saved_invalid_lines_ counts the flagged lines already in the file: with 5 flagged and 3 saved,
  // the loop adds indexes 3 and 4.
  if (saved_invalid_lines_ < invalid_lines_.size()) {
    std::error_code no_file;
    BatchLines saved;
    if (std::filesystem::exists(path, no_file)) saved = ReadBatchFile(path);
    WriteFileAtomically(path, [&](const ContentSink& write) {
      // This flushes its own block before it returns, so the older lines reach the file ahead of
      // the new ones.
      WriteBatchLines(saved, write);
      BlockSink block(write);
      for (std::size_t i = saved_invalid_lines_; i < invalid_lines_.size(); ++i) {
        block.Put(invalid_lines_[i]);
        block.Put("\r\n");
      }
      block.Flush();
    });
    // Moved on only after the write has succeeded, so a later call tries the same lines again.
    saved_invalid_lines_ = invalid_lines_.size();
  }
  return path;
}

}  // namespace kavron
