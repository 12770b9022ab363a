#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kavron {

// The suffixes of a text in sorted order (a suffix array), with the latest start of each
// block of them, so that whether a pattern occurs at or after a position is answered in
// time proportional to the pattern's length times the logarithm of the text's. Built in
// time and memory linear in the text (about 4.2 bytes a character).
class SuffixIndex {
 public:
  // Whether a text of this length can be indexed (positions are 32-bit).
  static bool Fits(std::size_t length);

  // text must outlive the index and stay unchanged; Fits(text.size()) must hold.
  explicit SuffixIndex(std::string_view text);

  // Whether pattern occurs in the text at a position at or after from.
  bool OccursFrom(std::string_view pattern, std::size_t from) const;

 private:
  // The latest start among suffixes [begin, end) of the sorted order.
  std::int32_t LatestStart(std::size_t begin, std::size_t end) const;

  std::string_view text_;
  std::vector<std::int32_t> suffixes_;  // starts of the suffixes, in sorted order
  std::vector<std::int32_t> latest_;    // a max tree over the blocks: leaves at [blocks_, 2 * blocks_)
  std::size_t blocks_ = 0;
};

}  // namespace kavron
