#include "batch/journal_review.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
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
  if (result == kResultNotFound) return State::kUnsent;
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

const LineRecord kUnsentLine;

}  // namespace

const LineRecord& LineRecords::operator[](std::size_t index) const {
  const auto found = known_.find(index);
  return found == known_.end() ? kUnsentLine : found->second;
}

const LineRecord& LineRecords::at(std::size_t index) const {
  if (index >= size_) throw std::out_of_range("LineRecords::at");
  return (*this)[index];
}

LineRecord& LineRecords::Change(std::size_t index) { return known_[index]; }

void LineRecords::RemoveFirst(std::size_t count) {
  count = std::min(count, size_);
  std::map<std::size_t, LineRecord> kept;
  for (auto& [index, record] : known_) {
    if (index >= count) kept.emplace_hint(kept.end(), index - count, std::move(record));
  }
  known_ = std::move(kept);
  size_ -= count;
}

JournalReview ReviewJournal(const std::vector<JournalEntry>& entries, const std::vector<std::string>& line_digests,
                            const std::string& file_digest) {
  return ReviewJournal(
      entries, line_digests.size(), [&line_digests](std::size_t index) { return line_digests[index]; }, file_digest);
}

JournalReview ReviewJournal(const std::vector<JournalEntry>& entries, std::size_t line_count,
                            const std::function<std::string(std::size_t)>& line_digest,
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

  review.lines = LineRecords(line_count);
  for (auto& [line, entry] : known) {
    if (line < 1 || static_cast<std::uint64_t>(line) > line_count) continue;
    const auto index = static_cast<std::size_t>(line - 1);
    if (entry.digest != line_digest(index)) continue;
    LineRecord& record = review.lines.Change(index) = std::move(entry.record);
    if (record.state == State::kSent) ++review.sent;
    if (record.state == State::kFlagged) ++review.flagged;
    if (record.state == State::kInDoubt) ++review.in_doubt;
  }
  return review;
}

}  // namespace kavron
