#pragma once

#include <cstdint>
#include <string>

namespace kavron::com {

// Appends the low digits hex digits of value, upper case, most significant first.
inline void AppendHex(std::string& out, std::uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace kavron::com
