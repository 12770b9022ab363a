#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The run journal's text: a header of three lines, then one line per event, each ended
// by LF, its fields separated by single spaces, every event's time second:
//
//   kavron batch journal 1
//   key <key check>                                   the digest key's check value
//   file <path>                                       the batch file it belongs to
//   run <time> <site>                                 a run begins (its site id, "-" for none)
//   intent <time> <first> <last> <boot>               the run may send the records first to
//                                                     last from here on; flushed to the disk
//                                                     before the first of them goes out, in
//                                                     the boot of this id ("-" for unknown)
//   send <time> <line> <digest>                       before a record's request goes out
//   reply <time> <line> <digest> <result> <gate id>   after its reply, or what became of it
//   end <time> <how> <line>                           a run ends: complete, stopped, cancelled
//                                                     or failed, at line (0 for none)
//   rewrite <time> <removed> <digest>                 the batch file is about to lose its first
//                                                     lines (the rest renumbered), giving
//                                                     content of this digest
//   rewritten <time>                                  ... and has
//   gate <time> <gate id>                             a gate id the journal holds for lines no
//                                                     longer in it
//
// Lines are numbered from 1 and named by number and the digest of their text: a reply
// names its record, and nothing assumes the events come in line order (an intent names
// a range of records, whatever order they go out in). A send line is written at once but
// reaches the disk only with the next flush; the intent that covers it is on the disk
// before the record goes out, so a power loss can leave a record in doubt but never
// without a trace. Paths, site ids and boot ids are written with every byte outside "!"
// to "~", and "%", as %XX. A time is UTC,
// "2031-03-01T12:00:03.123Z". A gate id of none is "-". No card number, amount or CVV is
// written: a digest is keyed, so it tells nothing of its line.
namespace kavron {

inline constexpr std::string_view kJournalMagic = "kavron batch journal 1";

enum class JournalEvent { kRun, kIntent, kSend, kReply, kEnd, kRewrite, kRewritten, kGate };

// The results a reply line gives a record.
inline constexpr std::string_view kResultApproved = "approved";
inline constexpr std::string_view kResultDeclined = "declined";
inline constexpr std::string_view kResultError = "error";         // the gateway's error answer
inline constexpr std::string_view kResultNoAnswer = "no-answer";  // a reply that holds none
inline constexpr std::string_view kResultFailed = "failed";       // the call failed: may have arrived
inline constexpr std::string_view kResultUnsent = "unsent";       // the call failed before its request went out
inline constexpr std::string_view kResultFlagged = "flagged";     // invalid charge type, not sent
inline constexpr std::string_view kResultFound = "found";         // in doubt, found by a search
inline constexpr std::string_view kResultNotFound = "not-found";  // in doubt, not found: not sent
inline constexpr std::string_view kResultSkipped = "skipped";     // in doubt, taken as sent by decision
inline constexpr std::string_view kResults[] = {kResultApproved, kResultDeclined, kResultError,   kResultNoAnswer,
                                                kResultFailed,   kResultUnsent,   kResultFlagged, kResultFound,
                                                kResultNotFound, kResultSkipped};

// How a run ended.
inline constexpr std::string_view kEndComplete = "complete";
inline constexpr std::string_view kEndStopped = "stopped";  // a line that does not fit, or holds markup
inline constexpr std::string_view kEndCancelled = "cancelled";
inline constexpr std::string_view kEndFailed = "failed";  // a failed call, or the journal could not be written
inline constexpr std::string_view kEnds[] = {kEndComplete, kEndStopped, kEndCancelled, kEndFailed};

struct JournalEntry {
  JournalEvent event = JournalEvent::kRun;
  std::string time;
  std::int64_t line = 0;  // send, reply, end; rewrite: the lines removed; intent: the first
  std::int64_t last = 0;  // intent: the last record it covers
  std::string digest;     // send, reply; rewrite: of the new content
  std::string result;     // reply: one of kResults; end: one of kEnds
  std::string gate_id;    // reply, gate; "" for none
  std::string site;       // run; "" for none
  std::string boot;       // intent: the system's boot id (BootId()); "" for unknown

  bool operator==(const JournalEntry&) const = default;
};

// An entry of event with its fields (the time is given when it is appended).
JournalEntry MakeEntry(JournalEvent event, std::int64_t line = 0, std::string digest = {}, std::string result = {},
                       std::string gate_id = {});

struct JournalHeader {
  std::string key_check;
  std::string file;
};

// What a journal's text holds.
struct ParsedJournal {
  // The header; nothing when the text holds no complete header (a journal whose
  // creation was cut short holds no event either).
  std::optional<JournalHeader> header;
  std::vector<JournalEntry> entries;
  // The bytes of the text up to its last line end: a last line without one was cut
  // short by a crash or a power loss and is left out.
  std::size_t complete_size = 0;
  // Why the text is no journal or is damaged, naming the line ("line 7: ..."); "" when
  // it is sound. Entries before the damage are kept.
  std::string damage;
};

ParsedJournal ParseJournal(std::string_view text);

// Whether a gate id can stand in a journal line: 1 to 40 letters and digits.
bool IsJournalGateId(std::string_view gate_id);

// The header's three lines, and one entry's line, each with its LF.
std::string JournalHeaderText(const JournalHeader& header);
std::string JournalLineText(const JournalEntry& entry);

// A time as the journal writes it: "2031-03-01T12:00:03.123Z", for milliseconds since
// the epoch.
std::string JournalTime(std::int64_t unix_milliseconds);
// The milliseconds since the epoch of a journal time; nothing when text is none.
std::optional<std::int64_t> JournalTimeValue(std::string_view text);
// Now, as the journal writes it.
std::string JournalTimeNow();

}  // namespace kavron
