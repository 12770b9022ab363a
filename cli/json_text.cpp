/*
 * Writes a text as a quoted JSON string: AsUtf8 makes it UTF-8 first, then each byte is copied or
 * escaped.
 */
#include "cli/json_text.h"

#include <array>

#include "platform/utf8_text.h"

namespace kavron::cli {

namespace {

void AppendCodeUnit(std::string& out, unsigned int unit) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out += "\\u00";
  out += kHex[(unit >> 4) & 0xF];
  out += kHex[unit & 0xF];
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char byte : text::AsUtf8(text)) {
    // Where char is signed, a byte from 0x80 up would be negative and pass for a control character
    // below.
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 0x80) {
      out += byte;
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          AppendCodeUnit(out, c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace kavron::cli
