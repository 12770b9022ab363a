#pragma once

#include <cstddef>
#include <string_view>

namespace kavron::cli {

// The length of the valid UTF-8 sequence of a character from U+0080 on at the start of
// text; 0 when there is none (then its first byte is taken as the Latin-1 character of
// its value: replies are 8-bit text).
std::size_t Utf8SequenceLength(std::string_view text);

}  // namespace kavron::cli
