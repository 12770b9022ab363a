#include "batch/journal_review.h"

#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>

namespace kavron {
namespace {

using State = LineRecord::State;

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
  std::erase_if(reserved, [removed](const Reservation& r) { return r.last <= removed; });
  for (Reservation& r : reserved) {
    r.first = std::max<std::int64_t>(r.first - removed, 1);
    r.last -= removed;
  }
  return shifted;
}

// For each of count lines, the latest of the reservations that covers it (an index into
// reserved), or nothing: each line is painted once, latest first, skipping those painted
// (linear in the lines and the reservations, however wide and many they are).
std::vector<std::optional<std::size_t>> Coverage(const std::vector<Reservation>& reserved, std::size_t count) {
  std::vector<std::optional<std::size_t>> covered(count);
  std::vector<std::size_t> next(count + 1);  // the first line not painted from here on
  std::iota(next.begin(), next.end(), 0);
  const auto unpainted = [&next](std::size_t i) {
    std::size_t root = i;
    while (next[root] != root) root = next[root];
    while (next[i] != root) i = std::exchange(next[i], root);
    return root;
  };
  for (std::size_t r = reserved.size(); r-- > 0;) {
    const std::int64_t last = std::min<std::int64_t>(reserved[r].last, static_cast<std::int64_t>(count));
    if (reserved[r].first > last) continue;
    const auto end = static_cast<std::size_t>(last);
    for (std::size_t i = unpainted(static_cast<std::size_t>(reserved[r].first - 1)); i < end; i = unpainted(i)) {
      covered[i] = r;
      next[i] = i + 1;
    }
  }
  return covered;
}

}  // namespace

JournalReview ReviewJournal(const std::vector<JournalEntry>& entries, const std::vector<std::string>& line_digests,
                            const std::string& file_digest, const std::string& boot_id) {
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
        known[e.line] = {e.digest, {State::kInDoubt, "", "", e.time, site}, order};
        break;
      case JournalEvent::kReply: {
        Known& entry = known[e.line];
        if (entry.digest != e.digest) entry = {e.digest, {State::kUnsent, "", "", "", site}};
        entry.order = order;
        entry.record.state = StateOf(e.result);
        entry.record.result = e.result;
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
  if (pending_rewrite && pending_rewrite->digest == file_digest)
    known = Shifted(std::move(known), reserved, pending_rewrite->line);

  const std::vector<std::optional<std::size_t>> covered = Coverage(reserved, line_digests.size());
  review.lines.resize(line_digests.size());
  for (std::size_t i = 0; i < line_digests.size(); ++i) {
    const auto found = known.find(static_cast<std::int64_t>(i + 1));
    const Known* entry = found == known.end() || found->second.digest != line_digests[i] ? nullptr : &found->second;
    LineRecord& record = review.lines[i];
    if (entry != nullptr) record = entry->record;
    if (covered[i]) {
      const Reservation& r = reserved[*covered[i]];
      const bool later = found == known.end() || found->second.order < r.order;
      const bool handled = record.state == State::kSent || record.state == State::kFlagged;
      if (later && !handled) record = {State::kInDoubt, "", "", r.time, r.site};
    }
    if (record.state == State::kSent) ++review.sent;
    if (record.state == State::kFlagged) ++review.flagged;
    if (record.state == State::kInDoubt) ++review.in_doubt;
  }
  return review;
}

}  // namespace kavron
