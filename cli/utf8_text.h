#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavron::cli {

// The length of the valid UTF-8 sequence of a character from U+0080 on at the start of
// text; 0 when there is none (then its first byte is taken as the Latin-1 character of
// its value: replies are 8-bit text).
std::size_t Utf8SequenceLength(std::string_view text);

// text as UTF-8: its valid UTF-8 sequences as they are, every other byte from 0x80 on
// as the Latin-1 character of its value.
std::string AsUtf8(std::string_view text);

}  // namespace kavron::cli
