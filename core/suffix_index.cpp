/*
 * Finds a pattern's occurrences as one range of the sorted suffixes, since suffixes with the same
 * beginning are neighbours there. OccursFrom then compares only the latest start in that range
 * with the wanted position. The constructor builds the max tree that spares LatestStart a visit to
 * every suffix of a long range.
 */
#include "core/suffix_index.h"

#include <divsufsort.h>

#include <algorithm>
#include <limits>

namespace kavron {
namespace {

constexpr std::size_t kBlock = 64;

const sauchar_t* Bytes(std::string_view text) { return reinterpret_cast<const sauchar_t*>(text.data()); }

}  // namespace

bool SuffixIndex::Fits(std::size_t length) {
  return length < static_cast<std::size_t>(std::numeric_limits<saidx_t>::max());
}

SuffixIndex::SuffixIndex(std::string_view text) : text_(text), suffixes_(text.size()) {
  const auto n = static_cast<saidx_t>(text.size());
  if (n > 0) divsufsort(Bytes(text), suffixes_.data(), n);
  blocks_ = (suffixes_.size() + kBlock - 1) / kBlock;
  latest_.assign(2 * blocks_, -1);
  for (std::size_t i = 0; i < suffixes_.size(); ++i) {
    std::int32_t& leaf = latest_[blocks_ + i / kBlock];
    leaf = std::max(leaf, suffixes_[i]);
  }
  // Runs downwards so that both children are final before their parent; slot 0 is unused.
  for (std::size_t node = blocks_; node-- > 1;) latest_[node] = std::max(latest_[2 * node], latest_[2 * node + 1]);
}

bool SuffixIndex::OccursFrom(std::string_view pattern, std::size_t from) const {
  if (suffixes_.empty() || !Fits(pattern.size())) return false;
  saidx_t left = 0;
  const saidx_t count =
      sa_search(Bytes(text_), static_cast<saidx_t>(text_.size()), Bytes(pattern), static_cast<saidx_t>(pattern.size()),
                suffixes_.data(), static_cast<saidx_t>(suffixes_.size()), &left);
  if (count <= 0) return false;
  const auto begin = static_cast<std::size_t>(left);
  // The range is not empty here, so latest is a real start and not -1, which the cast would turn
  // into a huge position.
  const std::int32_t latest = LatestStart(begin, begin + static_cast<std::size_t>(count));
  return static_cast<std::size_t>(latest) >= from;
}

std::int32_t SuffixIndex::LatestStart(std::size_t begin, std::size_t end) const {
  std::int32_t latest = -1;
  // The parts of partly covered blocks one by one, whole blocks through the tree.
  while (begin < end && begin % kBlock != 0) latest = std::max(latest, suffixes_[begin++]);
  while (end > begin && end % kBlock != 0) latest = std::max(latest, suffixes_[--end]);
  // For [10, 200) of 256 suffixes the loops above take 10 to 63 and 192 to 199; lo is then 5 and
  // hi 7, so leaves 5 and 6 (blocks 1 and 2) are read.
  for (std::size_t lo = blocks_ + begin / kBlock, hi = blocks_ + end / kBlock; lo < hi; lo /= 2, hi /= 2) {
    if (lo % 2 == 1) latest = std::max(latest, latest_[lo++]);
    if (hi % 2 == 1) latest = std::max(latest, latest_[--hi]);
  }
  return latest;
}

}  // namespace kavron
