#include "batch/journal_review.h"

#include <optional>
#include <unordered_map>
#include <utility>

namespace kavron {
namespace {

using State = LineRecord::State;

struct Known {
  std::string digest;
  LineRecord record;
};
using KnownLines = std::unordered_map<std::int64_t, Known>;

State StateOf(std::string_view result) {
  if (result == kResultFlagged) return State::kFlagged;
  if (result == kResultFailed) return State::kInDoubt;
  if (result == kResultNotFound || result == kResultUnsent) return State::kUnsent;
  return State::kSent;
}

// The first removed lines leave; the others move up by as many.
KnownLines Shifted(KnownLines known, std::int64_t removed) {
  KnownLines shifted;
  shifted.reserve(known.size());
  for (auto& [line, entry] : known) {
    if (line > removed) shifted.emplace(line - removed, std::move(entry));
  }
  return shifted;
}

}  // namespace

JournalReview ReviewJournal(const std::vector<JournalEntry>& entries, const std::vector<std::string>& line_digests,
                            const std::string& file_digest) {
  JournalReview review;
  KnownLines known;
  std::string site;
  std::optional<JournalEntry> pending_rewrite;
  for (const JournalEntry& e : entries) {
    if (pending_rewrite) {
      if (e.event == JournalEvent::kRewritten) known = Shifted(std::move(known), pending_rewrite->line);
      pending_rewrite.reset();
    }
    if (!e.gate_id.empty()) review.gate_ids.insert(e.gate_id);
    switch (e.event) {
      case JournalEvent::kRun:
        site = e.site;
        review.last_run_time = e.time;
        review.last_end.clear();
        review.last_end_line = 0;
        break;
      case JournalEvent::kSend:
        known[e.line] = {e.digest, {State::kInDoubt, "", "", e.time, site}};
        break;
      case JournalEvent::kReply: {
        Known& entry = known[e.line];
        if (entry.digest != e.digest) entry = {e.digest, {State::kUnsent, "", "", "", site}};
        entry.record.state = StateOf(e.result);
        entry.record.result = e.result;
        if (!e.gate_id.empty() || e.result != kResultFailed) entry.record.gate_id = e.gate_id;
        entry.record.time = e.time;
        if (entry.record.state == State::kUnsent) known.erase(e.line);
        break;
      }
      case JournalEvent::kEnd:
        review.last_end = e.result;
        review.last_end_line = e.line;
        break;
      case JournalEvent::kRewrite:
        pending_rewrite = e;
        break;
      case JournalEvent::kRewritten:
      case JournalEvent::kGate:
        break;
    }
  }
  if (pending_rewrite && pending_rewrite->digest == file_digest)
    known = Shifted(std::move(known), pending_rewrite->line);

  review.lines.resize(line_digests.size());
  for (std::size_t i = 0; i < line_digests.size(); ++i) {
    const auto found = known.find(static_cast<std::int64_t>(i + 1));
    if (found == known.end() || found->second.digest != line_digests[i]) continue;
    LineRecord& record = review.lines[i] = found->second.record;
    if (record.state == State::kSent) ++review.sent;
    if (record.state == State::kFlagged) ++review.flagged;
    if (record.state == State::kInDoubt) ++review.in_doubt;
  }
  return review;
}

}  // namespace kavron
