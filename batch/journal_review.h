#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "batch/journal_format.h"

namespace kavron {

// What a run journal says of one line of the batch file.
struct LineRecord {
  enum class State {
    kUnsent,   // the journal knows nothing of the line as it stands now, or that its call
               // failed before the request went out
    kSent,     // the gateway answered it, or it was found, or taken as sent
    kFlagged,  // not sent for its charge type (kept in the ".Errors" file)
    kInDoubt,  // its request went out and no answer came back
  };
  State state = State::kUnsent;
  std::string result;   // the reply line's result; "" for a send without a reply line
  std::string gate_id;  // "" for none
  std::string time;     // of the journal's latest line about it
  std::string site;     // the site id of the run that sent it

  bool operator==(const LineRecord&) const = default;
};

// What a journal says of every line of a batch file, held only for the lines it knows
// something of, so that a long file never run before costs nothing here.
class LineRecords {
 public:
  LineRecords() = default;
  explicit LineRecords(std::size_t size) : size_(size) {}

  std::size_t size() const { return size_; }
  // The record of the line at index: kUnsent for a line the journal knows nothing of.
  const LineRecord& operator[](std::size_t index) const;
  // The same; throws std::out_of_range for an index past the lines.
  const LineRecord& at(std::size_t index) const;
  // The record of the line at index, to change (an unsent one when it had none).
  LineRecord& Change(std::size_t index);
  // The lines the journal knows something of, by index.
  const std::map<std::size_t, LineRecord>& Known() const { return known_; }
  // The first count lines leave; the others move up by as many.
  void RemoveFirst(std::size_t count);

 private:
  std::size_t size_ = 0;
  std::map<std::size_t, LineRecord> known_;
};

// The journal replayed over the lines of the batch file as it is now.
struct JournalReview {
  LineRecords lines;  // one for every line of the file
  std::int64_t sent = 0;
  std::int64_t flagged = 0;
  std::int64_t in_doubt = 0;
  // The latest run: its start, and how and where it ended ("" when it did not end: the
  // program ended during it).
  std::string last_run_time;
  std::string last_end;
  std::int64_t last_end_line = 0;
  // Every gate id the journal holds: transactions that lines of the file account for.
  std::unordered_set<std::string> gate_ids;

  // Whether any line of the file was handled before (sent, flagged or in doubt).
  bool AnyHandled() const { return sent + flagged + in_doubt > 0; }
};

// Replays entries over the file of line_count lines, whose whole content has
// file_digest, in the boot boot_id (BootId(); "" for unknown). A line's record is
// the journal's latest about its number (the lines renumbered by every rewrite that
// took place), when it names the line's digest. A rewrite followed by its "rewritten"
// took place; one that is the journal's last entry took place when the file now has its
// digest (the crash came between the file's rename and the journal's next line); one
// followed by anything else did not.
//
// The intents of a run that did not end (no end line, nor a later run) were written in
// another boot than this one, or one not known: the system restarted since (a power
// loss, say), and the lines written after them that had not reached the disk may be
// lost. A line they cover is then in doubt (its time the intent's) unless a later entry
// says what became of it, or it was sent or flagged before. In the same boot every line
// written is there, and the intents say nothing more.
//
// line_digest gives the digest of the line at an index below line_count; it is asked
// only for the lines the journal names, and the review holds records only for the lines
// the journal knows something of.
JournalReview ReviewJournal(const std::vector<JournalEntry>& entries, std::size_t line_count,
                            const std::function<std::string(std::size_t)>& line_digest, const std::string& file_digest,
                            const std::string& boot_id);
// The same over the digests of every line.
JournalReview ReviewJournal(const std::vector<JournalEntry>& entries, const std::vector<std::string>& line_digests,
                            const std::string& file_digest, const std::string& boot_id);

}  // namespace kavron
