#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace kavron {

class SuffixIndex;

// Finds the first occurrence of a probe in a text at or after a position that only moves
// forward. The reply parser asks it, once per field, for the end tag that closes a piece
// ("</a>" for "<a>", "</a>1</a>" for "<a>1</a>") and then skips the text up to the end of
// what was found, so that a search that finds its probe costs what the parser skips. The
// searches that find nothing are kept cheap:
// - a probe whose first ">" after its leading "x/" is followed by text can only occur at
//   a "/" whose next ">" is followed by something other than "<" (an end tag followed by
//   text, which a reply without mixed content never has); without such a "/" ahead it is
//   not searched at all;
// - a probe that was not found is not searched again;
// - once searches have read twice the text in vain, a suffix index of the rest answers
//   every later probe in time proportional to the probe's length times the logarithm of
//   the text's length.
class EndTagIndex {
 public:
  // text must outlive the index and stay unchanged.
  explicit EndTagIndex(std::string_view text);
  ~EndTagIndex();

  // The 0-based index of the first occurrence of probe at or after from, or npos.
  // from must not decrease between calls.
  std::size_t Find(std::string_view probe, std::size_t from);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::size_t Search(std::string_view probe, std::size_t from);
  bool NoMixedSlashFrom(std::size_t from);

  std::string_view text_;
  std::unordered_set<std::string, Hash, std::equal_to<>> not_found_;  // probes absent from where they were asked
  std::size_t read_in_vain_ = 0;
  std::unique_ptr<SuffixIndex> suffixes_;  // of the text from suffixes_from_ on
  std::size_t suffixes_from_ = 0;
  // The last "/" found whose next ">" (at mixed_gt_) is followed by text; searched only
  // forward: mixed_searched_ is where the search last started, npos before the first.
  std::size_t mixed_slash_ = std::string_view::npos;
  std::size_t mixed_gt_ = std::string_view::npos;
  std::size_t mixed_searched_ = std::string_view::npos;
};

}  // namespace kavron
