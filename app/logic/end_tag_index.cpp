#include "app/logic/end_tag_index.h"

#include <cstring>

#include "app/logic/suffix_index.h"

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
  if (suffixes_ && !suffixes_->OccursFrom(probe, from - suffixes_from_)) return npos;
  // A linear-time search (two-way for long probes).
  const void* found = memmem(text_.data() + from, text_.size() - from, probe.data(), probe.size());
  if (found != nullptr) return static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
  read_in_vain_ += text_.size() - from;
  if (!suffixes_ && read_in_vain_ > 2 * text_.size() && SuffixIndex::Fits(text_.size() - from)) {
    suffixes_ = std::make_unique<SuffixIndex>(text_.substr(from));
    suffixes_from_ = from;
  }
  return npos;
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
