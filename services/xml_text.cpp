/*
 * Makes text safe to parse as far as "&" is concerned, leaving existing references alone, so a
 * second pass changes nothing.
 */
#include "services/xml_text.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace kavron::services {

namespace {

// Leaves out most control characters, the surrogates 0xD800 to 0xDFFF, and 0xFFFE and 0xFFFF.
bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// "#60" or "#x3C" naming a character XML allows.
bool IsCharacterReference(std::string_view name) {
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return false;
  std::uint32_t code = 0;
  // Parsing must consume every digit: "#6z" stops early, and a number too large for 32 bits sets
  // error. Both are refused.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  return error == std::errc() && end == digits.data() + digits.size() && IsXmlChar(code);
}

bool IsReferenceName(std::string_view name) {
  constexpr std::array<std::string_view, 5> kPredefined = {"lt", "gt", "amp", "quot", "apos"};
  for (const std::string_view entity : kPredefined)
    if (name == entity) return true;
  return IsCharacterReference(name);
}

// Reference names are short (leading zeros aside); looking no further for the ";" keeps
// the scan linear in texts with many "&".
constexpr std::size_t kLongestReferenceName = 32;

}  // namespace

std::string EscapeStrayAmpersands(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] != '&') continue;
    // One character beyond the longest name leaves room for its ";".
    const std::string_view rest = text.substr(i + 1, kLongestReferenceName + 1);
    const std::size_t semicolon = rest.find(';');
    // The "&" is already in out, so appending "amp;" completes the escape: "&nbsp;" becomes
    // "&amp;nbsp;", while "&lt;" is copied as it is.
    if (semicolon == std::string_view::npos || !IsReferenceName(rest.substr(0, semicolon))) out += "amp;";
  }
  return out;
}

}  // namespace kavron::services
