#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
// - once searches have read twice the text in vain, the probes of a bare start tag
//   ("x/" and text up to the probe's only ">") are looked up among the texts from before
//   every "/" up to its next ">", and once searches for other probes have read twice the
//   text in vain as well, a suffix index of the rest answers them in time proportional
//   to the probe's length times the logarithm of the text's length.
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

  // Where a text "x/...>" that runs from before a "/" to its next ">" starts, from
  // where the heads were gathered on, and how many of those starts from has passed.
  struct Head {
    std::vector<std::size_t> starts;
    std::size_t passed = 0;
  };

  std::size_t Search(std::string_view probe, std::size_t from);
  std::size_t LookUpHead(std::string_view probe, std::size_t from);
  void BuildHeads(std::size_t from);
  bool NoMixedSlashFrom(std::size_t from);

  std::string_view text_;
  std::unordered_set<std::string, Hash, std::equal_to<>> not_found_;  // probes absent from where they were asked
  std::size_t heads_read_in_vain_ = 0;
  std::size_t others_read_in_vain_ = 0;
  std::unique_ptr<std::unordered_map<std::string_view, Head>> heads_;
  std::unique_ptr<SuffixIndex> suffixes_;  // of the text from suffixes_from_ on
  std::size_t suffixes_from_ = 0;
  // The last "/" found whose next ">" (at mixed_gt_) is followed by text; searched only
  // forward: mixed_searched_ is where the search last started, npos before the first.
  std::size_t mixed_slash_ = std::string_view::npos;
  std::size_t mixed_gt_ = std::string_view::npos;
  std::size_t mixed_searched_ = std::string_view::npos;
};

}  // namespace kavron
