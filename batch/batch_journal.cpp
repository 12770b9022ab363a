/*
 * Keeps a batch file's run journal on disk, so that a later run can tell which lines an earlier
 * one sent. Load finds and parses the journal and reviews its entries against the file's lines.
 * Begin takes the lock, checks that the journal is still the one Load saw, and opens the appender
 * that Append writes through until End flushes and unlocks. Before a send line is written, an
 * intent line covering its record must already be on the disk. expected_size_ follows the reads
 * and writes made here, so a journal of another size at Begin reveals another writer.
 */
#include "batch/batch_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "batch/batch_file.h"
#include "platform/atomic_file.h"
#include "platform/boot_id.h"
#include "platform/data_protection.h"
#include "platform/error.h"
#include "platform/file_error.h"
#include "platform/read_file.h"
#include "platform/user_folders.h"

namespace kavron {
namespace {

constexpr std::string_view kDigestPurpose = "kvjournl";
// The digest of this text under the user's key is stored in the journal's header and compared on
// reading, so changing the text makes existing journals look written with another key.
constexpr std::string_view kKeyCheckText = "kavron batch journal key check";
// A journal started afresh keeps the gate ids of this many days: the days a search for
// a line in doubt looks at.
constexpr std::int64_t kGateDaysKept = 3;

// Resolving symbolic links gives one file reached by two names a single journal. If resolving
// fails, the path is only normalized as text, and without an absolute path it is used as given.
std::string AbsolutePath(const std::string& path) {
  std::error_code failure;
  std::filesystem::path absolute = std::filesystem::absolute(path, failure);
  if (failure) return path;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, failure);
  return (failure ? absolute.lexically_normal() : resolved).native();
}

// Creates the folders of path that are missing, each with mode 0700.
void MakeFolders(const std::filesystem::path& path) {
  std::filesystem::path partial;
  for (const auto& part : path) {
    partial /= part;
    // EEXIST is no failure: the walk starts at the root, and another process may create a folder
    // first.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      throw FileError("Cannot create file", path.native(), errno);
  }
}

}  // namespace

JournalPlace JournalPlace::Default() { return {UserStateFolder() / "journals", UserDataFolder()}; }

void BatchJournal::Load(const JournalPlace& place, const std::string& path, const BatchLines& lines) {
  // The appender goes before the lock, so that the journal is never open for writing here once
  // another run can take it.
  appender_.reset();
  lock_.Release();
  identity_ = AbsolutePath(path);
  // The name's digest needs no key, so the journal's path is known even when loading the key fails
  // below.
  const std::string name = PlainDigestHex(identity_);
  journal_file_ = (place.folder / (name + ".journal")).native();
  lock_file_ = (place.folder / (name + ".lock")).native();
  problem_.clear();
  boot_id_ = BootId();
  review_ = {};
  review_.lines = LineRecords(lines.size());
  lines_.clear();
  digest_.reset();
  try {
    DataProtection protection(place.key_folder);
    digest_ = std::make_unique<KeyedDigest>(protection.DerivedKey(kDigestPurpose));
  } catch (const Error& error) {
    problem_ = "No run journal can be kept for the file, so that no run can tell what an earlier one sent: " +
               std::string(error.what());
    // digest_ stays null here, which makes Usable() false and Begin throw problem_. Digest and
    // LineDigest dereference it, so they need a usable journal.
    return;
  }
  key_check_ = Digest(kKeyCheckText);
  lines_ = lines;
  file_digest_ = digest_->Hex([&lines](const ContentSink& write) { WriteBatchLines(lines, write); });
  if (lines.empty()) return;  // nothing for the journal to say, nor a run to write it
  ReadFile();
  // A journal with a problem is reviewed as if it had no entries, so that nothing it says marks a
  // line as sent.
  review_ = ReviewJournal(
      problem_.empty() ? parsed_.entries : std::vector<JournalEntry>{}, lines_.size(),
      [this](std::size_t index) { return LineDigest(index); }, file_digest_, boot_id_);
}

void BatchJournal::ReadFile() {
  parsed_ = {};
  exists_ = false;
  expected_size_ = 0;
  std::string text;
  struct stat info {};
  // Only ENOENT means that there is no journal. After any other stat failure the read is still
  // tried, and its error becomes the problem.
  if (::stat(journal_file_.c_str(), &info) != 0 && errno == ENOENT) return;
  exists_ = true;
  expected_size_ = static_cast<std::size_t>(info.st_size);
  try {
    text = ReadRegularFile(journal_file_);
  } catch (const Error& error) {
    problem_ = "The run journal of the file cannot be read: " + std::string(error.what());
    return;
  }
  // The bytes actually read replace the size from stat, as the file may have grown between the two
  // calls.
  expected_size_ = text.size();
  parsed_ = ParseJournal(text);
  const std::string journal = "The run journal " + journal_file_;
  if (!parsed_.damage.empty()) {
    problem_ = journal + " is damaged (" + parsed_.damage + ")";
  } else if (parsed_.header && parsed_.header->key_check != key_check_) {
    problem_ = journal + " was written with another key than this user's: the key file was replaced";
  } else if (parsed_.header && parsed_.header->file != identity_) {
    problem_ = journal + " belongs to another file, " + parsed_.header->file;
  }
}

void BatchJournal::RemoveFirstLines(std::size_t removed) {
  lines_.RemoveFirst(removed);
  review_.lines.RemoveFirst(removed);
  // The counts are made anew from the records that remain; the gate ids of the removed lines stay
  // in the review.
  review_.sent = review_.flagged = review_.in_doubt = 0;
  for (const auto& [index, record] : review_.lines.Known()) {
    if (record.state == LineRecord::State::kSent) ++review_.sent;
    if (record.state == LineRecord::State::kFlagged) ++review_.flagged;
    if (record.state == LineRecord::State::kInDoubt) ++review_.in_doubt;
  }
}

void BatchJournal::Settle(std::size_t index, std::string_view result, const std::string& gate_id) {
  static_cast<void>(review_.lines.at(index));  // an index past the lines throws
  LineRecord& record = review_.lines.Change(index);
  // This must look at the old state, which is overwritten below.
  if (record.state == LineRecord::State::kInDoubt) --review_.in_doubt;
  record.result = result;
  record.gate_id = IsJournalGateId(gate_id) ? gate_id : "";
  if (result == kResultNotFound) {
    record.state = LineRecord::State::kUnsent;
  } else {
    record.state = LineRecord::State::kSent;
    ++review_.sent;
  }
  if (!record.gate_id.empty()) review_.gate_ids.insert(record.gate_id);
}

void BatchJournal::Begin() {
  if (!Usable()) throw Error(problem_);
  MakeFolders(std::filesystem::path(journal_file_).parent_path());
  // The lock comes before the size check, so that no other run holding it can append between the
  // check and the opening.
  if (!lock_.TryTake(lock_file_)) {
    throw Error("The file is being run by another window or program: its run journal " + journal_file_ +
                " is in use. Wait for that run to end, then import the file again.");
  }
  try {
    struct stat info {};
    const bool exists = ::stat(journal_file_.c_str(), &info) == 0;
    const std::size_t size = exists ? static_cast<std::size_t>(info.st_size) : 0;
    if (exists != exists_ || size != expected_size_) {
      throw Error("The run journal " + journal_file_ +
                  " changed since the file was imported: another run may have sent lines of it. Import the file "
                  "again to see what they sent.");
    }
    std::size_t keep = parsed_.complete_size;
    // A journal is written anew when it has a problem, has no header, or has no handled line of
    // this file. Otherwise the run appends to the existing one.
    if (!problem_.empty() || !parsed_.header || !review_.AnyHandled()) {
      if (!problem_.empty() && exists) {
        const std::string aside = journal_file_ + ".damaged";
        if (::rename(journal_file_.c_str(), aside.c_str()) != 0) throw FileError("Cannot write file", aside, errno);
      }
      std::string fresh = JournalHeaderText({key_check_, identity_});
      if (problem_.empty()) {
        const std::optional<std::int64_t> now = JournalTimeValue(JournalTimeNow());
        for (const JournalEntry& e : parsed_.entries) {
          const std::optional<std::int64_t> time = JournalTimeValue(e.time);
          // Times are in milliseconds, so three days are 259,200,000. An entry exactly that old is
          // still kept; one without a gate id or a readable time is dropped.
          if (e.gate_id.empty() || !time || *now - *time > kGateDaysKept * 86'400'000) continue;
          JournalEntry gate = MakeEntry(JournalEvent::kGate, 0, {}, {}, e.gate_id);
          gate.time = e.time;
          fresh += JournalLineText(gate);
        }
      }
      // Without O_TRUNC an existing journal keeps its content until the atomic write replaces it.
      const int created = ::open(journal_file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (created < 0) throw FileError("Cannot create file", journal_file_, errno);
      ::close(created);
      WriteFileAtomically(journal_file_, fresh);
      keep = fresh.size();
      problem_.clear();
      parsed_ = ParseJournal(fresh);
      exists_ = true;
    }
    appender_ = std::make_unique<SyncedAppender>(journal_file_, keep, kJournalFlushInterval);
    expected_size_ = parsed_.complete_size = appender_->Size();
    // With the range at 0, the run's first send line falls outside it and gets an intent of its
    // own.
    first_intent_ = last_intent_ = durable_intent_ = intent_at_ = 0;
  } catch (...) {
    lock_.Release();
    throw;
  }
}

void BatchJournal::Append(JournalEntry entry) {
  // Covering comes first, so that the intent line precedes the send line in the file. The time is
  // taken afterwards, since a flush may have waited.
  if (entry.event == JournalEvent::kSend) Cover(entry.line);
  entry.time = JournalTimeNow();
  if (!IsJournalGateId(entry.gate_id)) entry.gate_id.clear();  // a gateway's id of another form is not kept
  appender_->Append(JournalLineText(entry));
  expected_size_ = parsed_.complete_size = appender_->Size();
}

void BatchJournal::Cover(std::int64_t line) {
  if (line < first_intent_ || line > last_intent_) {
    first_intent_ = line;
    durable_intent_ = line - 1;
    AppendIntent(line, line);
  }
  if (line > durable_intent_) {
    if (appender_->DurableSize() < intent_end_) appender_->Sync();
    durable_intent_ = last_intent_;
  }
  const auto lines = static_cast<std::int64_t>(lines_.size());
  // Requiring the last intent to be durable keeps at most one intent pending ahead of the run.
  if (last_intent_ == durable_intent_ && last_intent_ < lines && last_intent_ - line < intent_count_ / 2) {
    AppendIntent(last_intent_ + 1, line);
    appender_->SyncSoon();
  }
}

void BatchJournal::AppendIntent(std::int64_t first, std::int64_t at) {
  const auto now = std::chrono::steady_clock::now();
  std::int64_t count = kFewestIntentRecords;
  if (intent_at_ > 0 && at > intent_at_) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - intent_time_).count();
    const std::int64_t span = std::chrono::microseconds(kIntentSpan).count();
    // The rate since the previous intent is scaled to the span: 50 records in 10 ms give 500. Five
    // in 100 ms give 5, which the clamp raises to 32. Without an earlier intent, or when the run
    // has not moved forward, the fewest are taken.
    if (elapsed > 0) count = (at - intent_at_) * span / elapsed;
  }
  intent_count_ = std::clamp(count, kFewestIntentRecords, kMostIntentRecords);
  intent_time_ = now;
  intent_at_ = at;
  JournalEntry intent = MakeEntry(JournalEvent::kIntent, first);
  // The range stops at the file's last line: from 33 with a count of 32 in a file of 50 lines, it
  // ends at 50, not 64.
  intent.last = std::max(first, std::min(first + intent_count_ - 1, static_cast<std::int64_t>(lines_.size())));
  intent.boot = boot_id_;
  intent.time = JournalTimeNow();
  appender_->Append(JournalLineText(intent));
  expected_size_ = parsed_.complete_size = intent_end_ = appender_->Size();
  last_intent_ = intent.last;
}

void BatchJournal::End() {
  if (!appender_) return;
  try {
    // The lock is held through the flush, and a failed flush still closes the appender and drops
    // the lock before the error goes on.
    appender_->Sync();
  } catch (...) {
    appender_.reset();
    lock_.Release();
    throw;
  }
  appender_.reset();
  lock_.Release();
}

}  // namespace kavron
