#include "core/end_tag_index.h"

#include <cstring>

#include "core/suffix_index.h"

namespace kavron {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Whether every occurrence of probe has, one after its start, a "/" whose next ">" is
// followed by a character other than "<": probe is "x/", text without ">", ">", then a
// character other than "<".
bool NeedsMixedSlash(std::string_view probe) {
  if (probe.size() < 2 || probe[1] != '/') return false;
  std::size_t gt = 2;  // a short walk: the ">" is near, a library search would cost more
  while (gt < probe.size() && probe[gt] != '>') ++gt;
  return gt + 1 < probe.size() && probe[gt + 1] != '<';
}

// The longest probe looked up among the heads; a longer one is searched for.
constexpr std::size_t kLongestHead = 64;

// Whether probe is "x/", text without ">", then its only ">" at its end: it occurs where
// the text from before a "/" up to the next ">" is the probe.
bool IsHead(std::string_view probe) {
  if (probe.size() < 3 || probe.size() > kLongestHead || probe[1] != '/' || probe.back() != '>') return false;
  return probe.find('>', 2) == probe.size() - 1;
}

}  // namespace

EndTagIndex::EndTagIndex(std::string_view text) : text_(text) {}

EndTagIndex::~EndTagIndex() = default;

std::size_t EndTagIndex::Find(std::string_view probe, std::size_t from) {
  if (from > text_.size()) return npos;
  if (probe.empty()) return from;
  if (NeedsMixedSlash(probe) && NoMixedSlashFrom(from + 1)) return npos;
  if (not_found_.find(probe) != not_found_.end()) return npos;
  const std::size_t at = Search(probe, from);
  if (at == npos) not_found_.emplace(probe);
  return at;
}

std::size_t EndTagIndex::Search(std::string_view probe, std::size_t from) {
  const bool head = IsHead(probe);
  if (head && heads_) return LookUpHead(probe, from);
  if (!head && suffixes_ && !suffixes_->OccursFrom(probe, from - suffixes_from_)) return npos;
  // A linear-time search (two-way for long probes).
  const void* found = memmem(text_.data() + from, text_.size() - from, probe.data(), probe.size());
  if (found != nullptr) return static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
  (head ? heads_read_in_vain_ : others_read_in_vain_) += text_.size() - from;
  if (head && !heads_ && heads_read_in_vain_ > 2 * text_.size()) BuildHeads(from);
  if (!head && !suffixes_ && others_read_in_vain_ > 2 * text_.size() && SuffixIndex::Fits(text_.size() - from)) {
    suffixes_ = std::make_unique<SuffixIndex>(text_.substr(from));
    suffixes_from_ = from;
  }
  return npos;
}

std::size_t EndTagIndex::LookUpHead(std::string_view probe, std::size_t from) {
  const auto found = heads_->find(probe);
  if (found == heads_->end()) return npos;
  Head& head = found->second;
  while (head.passed < head.starts.size() && head.starts[head.passed] < from) ++head.passed;
  return head.passed < head.starts.size() ? head.starts[head.passed] : npos;
}

void EndTagIndex::BuildHeads(std::size_t from) {
  heads_ = std::make_unique<std::unordered_map<std::string_view, Head>>();
  std::size_t gt = npos;  // the ">" after the last "/" seen
  for (std::size_t slash = text_.find('/', from + 1); slash != npos; slash = text_.find('/', slash + 1)) {
    if (gt == npos || gt < slash) gt = text_.find('>', slash + 1);
    if (gt == npos) break;  // no ">" after it: no probe ends here or later
    const std::size_t start = slash - 1;
    if (gt - start + 1 <= kLongestHead) (*heads_)[text_.substr(start, gt - start + 1)].starts.push_back(start);
  }
}

bool EndTagIndex::NoMixedSlashFrom(std::size_t from) {
  if (mixed_searched_ != npos && from >= mixed_searched_) {
    if (mixed_slash_ == npos) return true;  // none from an earlier start on
    if (from <= mixed_slash_) return false;
  }
  std::size_t next = from;
  if (mixed_slash_ != npos && from < mixed_gt_) {
    // A "/" between the last one found and its ">" shares that ">".
    const std::size_t slash = text_.find('/', from);
    mixed_searched_ = from;
    if (slash < mixed_gt_) {
      mixed_slash_ = slash;
      return false;
    }
    next = mixed_gt_ + 1;
  }
  mixed_searched_ = from;
  for (;;) {
    const std::size_t slash = text_.find('/', next);
    const std::size_t gt = slash == npos ? npos : text_.find('>', slash + 1);
    if (gt == npos) {
      mixed_slash_ = npos;
      return true;
    }
    if (gt + 1 < text_.size() && text_[gt + 1] != '<') {
      mixed_slash_ = slash;
      mixed_gt_ = gt;
      return false;
    }
    next = gt + 1;
  }
}

}  // namespace kavron
