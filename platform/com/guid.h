#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavron::com {

// A class, interface or library identifier: 128 bits, written in the braced form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::array<std::uint8_t, 8> Data4{};

  friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

inline constexpr GUID GUID_NULL{};

namespace detail {

constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of the count hex digits of s from start, or -1 when one is not a digit.
constexpr std::int64_t HexField(std::string_view s, std::size_t start, std::size_t count) {
  std::int64_t value = 0;
  for (std::size_t i = start; i < start + count; ++i) {
    const int digit = HexDigit(s[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace detail

// The GUID written in braced form (hex digits in either case), or nothing when the
// text is not exactly that form.
constexpr std::optional<GUID> TryParseGuid(std::string_view s) {
  if (s.size() != 38 || s.front() != '{' || s.back() != '}' || s[9] != '-' || s[14] != '-' || s[19] != '-' ||
      s[24] != '-') {
    return std::nullopt;
  }
  GUID guid;
  const std::int64_t data1 = detail::HexField(s, 1, 8);
  const std::int64_t data2 = detail::HexField(s, 10, 4);
  const std::int64_t data3 = detail::HexField(s, 15, 4);
  if (data1 < 0 || data2 < 0 || data3 < 0) return std::nullopt;
  guid.Data1 = static_cast<std::uint32_t>(data1);
  guid.Data2 = static_cast<std::uint16_t>(data2);
  guid.Data3 = static_cast<std::uint16_t>(data3);
  // Data4: two bytes before the last dash, six after it.
  constexpr std::size_t kByteStarts[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (std::size_t i = 0; i < 8; ++i) {
    const std::int64_t byte = detail::HexField(s, kByteStarts[i], 2);
    if (byte < 0) return std::nullopt;
    guid.Data4[i] = static_cast<std::uint8_t>(byte);
  }
  return guid;
}

// Same, throwing kavron::Error "'<s>' is not a valid GUID" for any other text.
GUID ParseGuid(std::string_view s);

// The braced form with upper-case hex digits.
std::string FormatGuid(const GUID& guid);

// A GUID constant from its braced form, checked while compiling:
// inline constexpr GUID CLASS_X = "{...}"_guid;
consteval GUID operator""_guid(const char* text, std::size_t size) {
  const std::optional<GUID> guid = TryParseGuid(std::string_view(text, size));
  if (!guid) throw "not a braced GUID";  // a compile error in a constant expression
  return *guid;
}

}  // namespace kavron::com
