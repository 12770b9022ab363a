// Run journals as a crash, a power loss or a hand leave them: the reader never fails on
// a text, keeps only whole lines (what it read ends at a line end), and reads back every
// entry it accepted exactly as the writer writes it; the replay over lines whose
// digests the text names counts each line once, in the state its record says, and a
// replay in a boot not known (after a restart: every intent may have lost the lines
// after it) leaves no line unsent that the replay in the boot of the first intent takes
// as handled. The same text as a transaction reply gives a gate id that stands in it.
//
// Input: the journal's text.
#include <string>
#include <vector>

#include "batch/journal_format.h"
#include "batch/journal_review.h"
#include "batch/reply_outcome.h"
#include "fuzz/fuzz_support.h"

using kavron::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = kavron::fuzz::AsText(data, size);
  const kavron::ParsedJournal parsed = kavron::ParseJournal(text);
  Require(parsed.complete_size <= text.size(), "what was read lies in the text");
  Require(parsed.complete_size == 0 || text[parsed.complete_size - 1] == '\n', "what was read ends at a line end");
  Require(parsed.entries.empty() || parsed.header.has_value(), "entries follow a header");

  if (parsed.header) {
    std::string written = kavron::JournalHeaderText(*parsed.header);
    for (const kavron::JournalEntry& entry : parsed.entries) written += kavron::JournalLineText(entry);
    const kavron::ParsedJournal again = kavron::ParseJournal(written);
    Require(again.damage.empty() && again.entries == parsed.entries && again.header->file == parsed.header->file &&
                again.header->key_check == parsed.header->key_check,
            "entries read back as written", written);
  }

  // Lines whose digests the journal names, in the order it names them.
  std::vector<std::string> digests;
  for (const kavron::JournalEntry& entry : parsed.entries) {
    if (!entry.digest.empty() && digests.size() < 64) digests.push_back(entry.digest);
  }
  std::string boot = "a boot";
  for (const kavron::JournalEntry& entry : parsed.entries) {
    if (entry.event == kavron::JournalEvent::kIntent) {
      boot = entry.boot;
      break;
    }
  }
  const std::string file_digest = digests.empty() ? "" : digests[0];
  const kavron::JournalReview review = kavron::ReviewJournal(parsed.entries, digests, file_digest, boot);
  const kavron::JournalReview restarted = kavron::ReviewJournal(parsed.entries, digests, file_digest, "");
  for (const kavron::JournalReview* r : {&review, &restarted}) {
    Require(r->lines.size() == digests.size(), "one record per line");
    std::int64_t sent = 0, flagged = 0, in_doubt = 0;
    for (std::size_t i = 0; i < r->lines.size(); ++i) {
      const kavron::LineRecord& record = r->lines[i];
      sent += record.state == kavron::LineRecord::State::kSent;
      flagged += record.state == kavron::LineRecord::State::kFlagged;
      in_doubt += record.state == kavron::LineRecord::State::kInDoubt;
      Require(record.state == kavron::LineRecord::State::kUnsent || kavron::JournalTimeValue(record.time).has_value(),
              "a line's record has its time");
    }
    Require(r->sent == sent && r->flagged == flagged && r->in_doubt == in_doubt, "the counts are the lines'");
    for (const auto& [index, record] : r->lines.Known()) {
      Require(index < r->lines.size() && record.state != kavron::LineRecord::State::kUnsent,
              "only lines of the file that the journal knows are held");
    }
  }
  for (std::size_t i = 0; i < digests.size(); ++i) {
    const bool handled = review.lines[i].state != kavron::LineRecord::State::kUnsent;
    Require(!handled || restarted.lines[i].state != kavron::LineRecord::State::kUnsent,
            "a restart leaves no line unsent that was handled");
    Require(review.lines[i].state != kavron::LineRecord::State::kSent || restarted.lines[i] == review.lines[i],
            "a line sent stays sent as it was");
  }

  const std::string gate_id = kavron::GateIdOfReply(text);
  Require(gate_id.empty() || text.find(gate_id) != std::string_view::npos, "a reply's gate id stands in it");
  return 0;
}
