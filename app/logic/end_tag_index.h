#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kavron {

// Finds the first occurrence of a probe in a text at or after a position that only
// moves forward, in time that does not grow with the length of the text left to
// search. The reply parser asks it for the end tag that closes a piece ("</a>" for
// "<a>", "</a>1</a>" for "<a>1</a>"), once per field; a plain search would scan the
// rest of the reply for every field that has no match.
//
// Every occurrence of a probe that begins with "</" begins at a "</" of the text whose
// key is the probe's key: the text from the "</" up to and including the next ">", or up
// to the next "<" when that comes first. The index files every "</" of the text under
// its key once (linear), and remembers for the usual "</a>1</a>" probes whether the
// character after a ">" is something other than "<", which an end tag in a reply
// without mixed content never has. Probes of any other form are searched plainly.
class EndTagIndex {
 public:
  // text must outlive the index and stay unchanged.
  explicit EndTagIndex(std::string_view text) : text_(text) {}

  // The 0-based index of the first occurrence of probe at or after from, or npos.
  // from must not decrease between calls.
  std::size_t Find(std::string_view probe, std::size_t from);

 private:
  struct Bucket {
    std::vector<std::size_t> all;
    std::vector<std::size_t> text_follows;  // terminated keys followed by a character other than "<"
    std::size_t all_next = 0;
    std::size_t text_follows_next = 0;
  };

  void Build();

  std::string_view text_;
  bool built_ = false;
  std::unordered_map<std::string_view, Bucket> buckets_;
};

}  // namespace kavron
