#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_file.h"
#include "batch/journal_format.h"
#include "batch/journal_review.h"
#include "platform/keyed_digest.h"
#include "platform/synced_appender.h"

namespace kavron {

// Where run journals are kept, and whose key makes their digests.
struct JournalPlace {
  std::filesystem::path folder;      // the journals
  std::filesystem::path key_folder;  // the user's key (DataProtection)

  // UserStateFolder()/journals ($XDG_STATE_HOME/kavron/journals, or
  // ~/.local/state/kavron/journals), and the user's key folder (UserDataFolder()).
  // Throws kavron::Error when the user's folders cannot be found.
  static JournalPlace Default();
};

// The run journal of one batch file: a durable record of what its runs sent, read when
// the file is imported and written during its runs. The journal of a file lies in the
// place's folder under a name made of the digest of the file's absolute path (symbolic
// links resolved), with a lock file beside it that a run holds while it writes.
class BatchJournal {
 public:
  // Reads the journal of the batch file at path over its lines, as they are now. Never
  // throws: what goes wrong is in Problem(), and a journal that cannot be used at all
  // (no key for its digests) is not Usable().
  // The journal keeps lines (a copy that shares their content) for its digests.
  void Load(const JournalPlace& place, const std::string& path, const BatchLines& lines);

  bool Usable() const { return digest_ != nullptr; }
  // Why the journal found cannot be trusted or read (damaged, of another file or key,
  // unreadable), or why there can be none; "" when all is well.
  const std::string& Problem() const { return problem_; }
  const JournalReview& Review() const { return review_; }
  const std::string& JournalFile() const { return journal_file_; }
  // The digest of the line at index, made when asked (a line of 20 bytes in about a
  // microsecond), so that the journal holds nothing per line.
  std::string LineDigest(std::size_t index) const { return Digest(lines_[index]); }

  // The lines handled before the first removed left the file: their records go too.
  void RemoveFirstLines(std::size_t removed);
  // A line in doubt was settled (found, not found, or taken as sent): its record as the
  // reply line appended for it says.
  void Settle(std::size_t index, std::string_view result, const std::string& gate_id);

  // Writing, from Begin until End: Begin takes the lock (throws kavron::Error saying so
  // when another run holds it), reads the journal again and throws when it changed
  // since it was read (another run of the file), and opens it for appending. A journal
  // with a problem is first moved aside (its name with ".damaged" added); one that
  // knows no line of the file is started afresh, keeping the gate ids of its last
  // days. Throws the journal's file errors.
  void Begin();
  // Appends entry with the time now; throws the file's errors. A send line goes only
  // where an intent line on the disk covers its record: when none does, one is written
  // that reserves the records the run may send in about kIntentSpan from it on, and the
  // journal is flushed before the send line is written (so that a power loss leaves the
  // record in doubt, never without a trace). The next intent is written once half of the
  // last one is used, and flushed by the appender's thread meanwhile, so that a run
  // seldom waits for the disk.
  void Append(JournalEntry entry);
  // Flushes the journal to the disk (throws its errors) and drops the lock.
  void End();
  bool Writing() const { return appender_ != nullptr; }

  // The digest of a text under the journal's key (a line, or a file's content).
  std::string Digest(std::string_view text) const { return digest_->Hex(text); }
  // The same of the content that produce hands out piece by piece.
  std::string Digest(const std::function<void(const ContentSink&)>& produce) const { return digest_->Hex(produce); }

 private:
  // Reads the journal file into parsed_ and checks it against the header this file
  // needs; sets problem_.
  void ReadFile();
  // Makes sure an intent line on the disk covers record line, before its send line.
  void Cover(std::int64_t line);
  // Appends an intent line for the records from first on, as many as the run sent in
  // about kIntentSpan before (it is at record at).
  void AppendIntent(std::int64_t first, std::int64_t at);

  std::string identity_;  // the batch file's absolute path
  std::string journal_file_;
  std::string lock_file_;
  std::unique_ptr<KeyedDigest> digest_;
  std::string key_check_;
  BatchLines lines_;
  std::string file_digest_;
  ParsedJournal parsed_;
  bool exists_ = false;
  std::string problem_;
  JournalReview review_;
  FileLock lock_;
  std::unique_ptr<SyncedAppender> appender_;
  // The journal's size after what was read or written last: another run's lines make it
  // differ.
  std::size_t expected_size_ = 0;
  std::string boot_id_;  // this boot's (BootId())
  // The records that the intents written since Begin cover, first_intent_ to
  // last_intent_ (one range), those of them whose intents are on the disk up to
  // durable_intent_, and the journal's size after the latest intent line.
  std::int64_t first_intent_ = 0;
  std::int64_t last_intent_ = 0;
  std::int64_t durable_intent_ = 0;
  std::size_t intent_end_ = 0;
  // The latest intent: its number of records, when it was written, and at which record.
  std::int64_t intent_count_ = 0;
  std::chrono::steady_clock::time_point intent_time_{};
  std::int64_t intent_at_ = 0;
};

// How often a journal being written is flushed to the disk.
inline constexpr std::chrono::milliseconds kJournalFlushInterval{100};
// An intent reserves the records a run sends in about this time, at the rate of its
// latest records, and at least and at most as many as these: after a power loss, those
// of the latest one or two intents are looked for with the reports service.
inline constexpr std::chrono::milliseconds kIntentSpan{100};
inline constexpr std::int64_t kFewestIntentRecords = 32;
inline constexpr std::int64_t kMostIntentRecords = 1024;

}  // namespace kavron
