#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text helpers with the program's exact semantics. Positions are 1-based; 0 means
// "not found". Texts are bytes (UTF-8 or single-byte); every marker the program
// scans for is ASCII, so byte positions serve as character positions.
namespace kavron::text {

// Position of the first occurrence of needle in haystack, 1-based; 0 when absent
// (also for an empty needle).
std::size_t Pos(std::string_view needle, std::string_view haystack);

// The count characters of s from the 1-based position start: a start below 1
// counts from 1, a count below 1 gives "", a range past the end stops at the end.
std::string Substring(std::string_view s, std::int64_t start, std::int64_t count);

// Every occurrence of from replaced by to, case-sensitive, scanning left to right
// without rescanning replaced text.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

// a and b equal with the ASCII letters A-Z and a-z matched regardless of case, in any
// locale; every other byte must be the same.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Leading and trailing characters at or below the blank (controls and spaces) removed.
std::string Trim(std::string_view s);

// Decimal 32-bit signed integer, leading blanks and a sign allowed, or hexadecimal after
// "$", "x" or "0x". Throws kavron::Error "'<s>' is not a valid integer value".
std::int32_t StrToInt(std::string_view s);

// Same rules without the error: false when s is not a valid integer.
bool TryStrToInt(std::string_view s, std::int32_t& value);

}  // namespace kavron::text
