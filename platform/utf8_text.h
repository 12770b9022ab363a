#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 in texts that may be 8-bit text of another kind: replies and reports carry
// whatever bytes the gateway sent.
namespace kavron::text {

// The length of the valid UTF-8 sequence of a character from U+0080 on at the start of
// text; 0 when there is none (then its first byte is taken as the Latin-1 character of
// its value: replies are 8-bit text).
std::size_t Utf8SequenceLength(std::string_view text);

// Whether text is valid UTF-8 from end to end (an empty text is).
bool IsUtf8(std::string_view text);

// The characters of UTF-8 text: every byte but the continuation bytes (10xxxxxx).
std::size_t CharacterCount(std::string_view text);

// text as UTF-8: its valid UTF-8 sequences as they are, every other byte from 0x80 on
// as the Latin-1 character of its value.
std::string AsUtf8(std::string_view text);

}  // namespace kavron::text
