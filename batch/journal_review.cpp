/*
 * Replays the journal in order to find what became of each line of the file as it stands now. One
 * pass gathers the latest entry per line number and the open intents, renumbering both when a
 * rewrite took place. Records whose digest matches the present line then go into the review, after
 * which the open intents put further lines in doubt. That order matters, because the intents look
 * at the states already set, and the totals are counted from the finished records.
 */
#include "batch/journal_review.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace kavron {
namespace {

using State = LineRecord::State;

// What the replay holds for one line number: the digest ties the record to the line's content, and
// order is compared with an intent's to see which came later.
struct Known {
  std::string digest;
  LineRecord record;
  std::size_t order = 0;  // of the journal's latest entry about it
};
using KnownLines = std::unordered_map<std::int64_t, Known>;

// The intent of a run that did not end, written in another boot.
struct Reservation {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::string time;
  std::string site;
  std::size_t order = 0;
};

// A result not named here counts as sent, so an unfamiliar one does not make a line look unsent.
State StateOf(std::string_view result) {
  if (result == kResultFlagged) return State::kFlagged;
  if (result == kResultFailed) return State::kInDoubt;
  if (result == kResultNotFound || result == kResultUnsent) return State::kUnsent;
  return State::kSent;
}

// The first removed lines leave; the others move up by as many.
KnownLines Shifted(KnownLines known, std::vector<Reservation>& reserved, std::int64_t removed) {
  KnownLines shifted;
  shifted.reserve(known.size());
  for (auto& [line, entry] : known) {
    if (line > removed) shifted.emplace(line - removed, std::move(entry));
  }
  // Stretches that lie wholly in the removed lines must go first, so that last stays at least 1
  // below. With 5 lines removed, 2 to 5 is dropped and 3 to 8 becomes 1 to 3.
  std::erase_if(reserved, [removed](const Reservation& r) { return r.last <= removed; });
  for (Reservation& r : reserved) {
    r.first = std::max<std::int64_t>(r.first - removed, 1);
    r.last -= removed;
  }
  return shifted;
}

// Calls visit(first, last) for each stretch of the lines first to last that painted does
// not hold yet, then paints them all (painted: disjoint stretches, first line to last,
// none touching another): each line is visited once however many stretches cover it.
template <typename Visit>
void PaintNew(std::map<std::int64_t, std::int64_t>& painted, std::int64_t first, std::int64_t last, Visit visit) {
  std::int64_t at = first;
  auto next = painted.upper_bound(first);
  // Only the stretch before next can already hold first; if it does, the walk starts just past its
  // end.
  if (next != painted.begin() && std::prev(next)->second >= at) at = std::prev(next)->second + 1;
  while (at <= last) {
    // Each round visits the gap before the next painted stretch, then jumps over that stretch:
    // with 3 to 5 painted, painting 1 to 8 visits 1 to 2 and 6 to 8.
    const std::int64_t stop = next == painted.end() ? last : std::min(last, next->first - 1);
    if (at <= stop) visit(at, stop);
    if (next == painted.end() || next->first > last) break;
    at = next->second + 1;
    ++next;
  }
  std::int64_t start = first;
  std::int64_t end = last;
  auto touching = painted.upper_bound(first);
  // A neighbour that merely adjoins is merged too, which keeps the stretches from touching: with 1
  // to 3 painted, adding 4 to 6 leaves the single stretch 1 to 6.
  if (touching != painted.begin() && std::prev(touching)->second + 1 >= first) {
    --touching;
    start = touching->first;
  }
  while (touching != painted.end() && touching->first <= last + 1) {
    end = std::max(end, touching->second);
    touching = painted.erase(touching);
  }
  painted[start] = end;
}

// Shared by the lines without a record, so that operator[] can return a reference without adding
// an entry to the map.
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

// Adds an entry when there is none, so Known() lists the line from then on. The index is not
// checked against size_.
LineRecord& LineRecords::Change(std::size_t index) { return known_[index]; }

void LineRecords::RemoveFirst(std::size_t count) {
  // Without this limit a count above size_ would wrap the unsigned subtraction below.
  count = std::min(count, size_);
  std::map<std::size_t, LineRecord> kept;
  for (auto& [index, record] : known_) {
    // The map is walked in ascending order, so each new key belongs at the end, where the hint
    // points.
    if (index >= count) kept.emplace_hint(kept.end(), index - count, std::move(record));
  }
  known_ = std::move(kept);
  size_ -= count;
}

JournalReview ReviewJournal(const std::vector<JournalEntry>& entries, const std::vector<std::string>& line_digests,
                            const std::string& file_digest, const std::string& boot_id) {
  return ReviewJournal(
      entries, line_digests.size(), [&line_digests](std::size_t index) { return line_digests[index]; }, file_digest,
      boot_id);
}

JournalReview ReviewJournal(const std::vector<JournalEntry>& entries, std::size_t line_count,
                            const std::function<std::string(std::size_t)>& line_digest, const std::string& file_digest,
                            const std::string& boot_id) {
  JournalReview review;
  KnownLines known;
  std::vector<Reservation> reserved;
  std::string site;
  std::optional<JournalEntry> pending_rewrite;
  for (std::size_t order = 0; order < entries.size(); ++order) {
    const JournalEntry& e = entries[order];
    if (pending_rewrite) {
      if (e.event == JournalEvent::kRewritten) known = Shifted(std::move(known), reserved, pending_rewrite->line);
      pending_rewrite.reset();
    }
    if (!e.gate_id.empty()) review.gate_ids.insert(e.gate_id);
    switch (e.event) {
      case JournalEvent::kRun:
        site = e.site;
        reserved.clear();
        review.last_run_time = e.time;
        review.last_end.clear();
        review.last_end_line = 0;
        break;
      case JournalEvent::kIntent:
        if (boot_id.empty() || e.boot != boot_id) reserved.push_back({e.line, e.last, e.time, site, order});
        break;
      case JournalEvent::kSend:
        // Replaces whatever the number held before; the line stays in doubt until a reply entry
        // settles it.
        known[e.line] = {e.digest, {State::kInDoubt, "", "", e.time, site}, order};
        break;
      case JournalEvent::kReply: {
        Known& entry = known[e.line];
        // A reply about other content than the entry holds starts afresh, so that no gate id or
        // site of the old content carries over.
        if (entry.digest != e.digest) entry = {e.digest, {State::kUnsent, "", "", "", site}};
        entry.order = order;
        entry.record.state = StateOf(e.result);
        entry.record.result = e.result;
        // A failed call that names no gate id leaves the one noted earlier in place; other replies
        // overwrite it, even with "".
        if (!e.gate_id.empty() || e.result != kResultFailed) entry.record.gate_id = e.gate_id;
        entry.record.time = e.time;
        // Not sent after all: the line is as if never run (the entry stays, later than
        // the intents before it).
        if (entry.record.state == State::kUnsent) entry.record = {};
        break;
      }
      case JournalEvent::kEnd:
        reserved.clear();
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
  // Still set here only when the rewrite was the last entry, as the loop resets it at the entry
  // that follows.
  if (pending_rewrite && pending_rewrite->digest == file_digest)
    known = Shifted(std::move(known), reserved, pending_rewrite->line);

  review.lines = LineRecords(line_count);
  const auto count = static_cast<std::int64_t>(line_count);
  for (const auto& [line, entry] : known) {
    // Journal lines count from 1 and indexes from 0. Numbers outside the file are dropped first,
    // because line_digest takes only an index below line_count.
    if (line < 1 || line > count || entry.record.state == State::kUnsent) continue;
    if (entry.digest == line_digest(static_cast<std::size_t>(line - 1))) {
      review.lines.Change(static_cast<std::size_t>(line - 1)) = entry.record;
    }
  }
  // Each line an intent covers takes the latest intent's word, the latest first.
  std::map<std::int64_t, std::int64_t> painted;
  // Going backwards lets the latest intent paint first; PaintNew then keeps older ones off the
  // same lines.
  for (std::size_t r = reserved.size(); r-- > 0;) {
    const Reservation& intent = reserved[r];
    const std::int64_t last = std::min(intent.last, count);
    if (intent.first > last) continue;
    PaintNew(painted, intent.first, last, [&](std::int64_t from, std::int64_t to) {
      for (std::int64_t line = from; line <= to; ++line) {
        const auto found = known.find(line);
        const bool later = found == known.end() || found->second.order < intent.order;
        const auto index = static_cast<std::size_t>(line - 1);
        const State state = review.lines[index].state;
        // An older in-doubt record is not spared: it takes the intent's time and site.
        const bool handled = state == State::kSent || state == State::kFlagged;
        if (later && !handled) review.lines.Change(index) = {State::kInDoubt, "", "", intent.time, intent.site};
      }
    });
  }
  for (const auto& [index, record] : review.lines.Known()) {
    if (record.state == State::kSent) ++review.sent;
    if (record.state == State::kFlagged) ++review.flagged;
    if (record.state == State::kInDoubt) ++review.in_doubt;
  }
  return review;
}

}  // namespace kavron
