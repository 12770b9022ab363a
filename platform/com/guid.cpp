/*
 * Adds a throwing parser and a formatter to the compile-time parser.
 */
#include "platform/com/guid.h"

#include "platform/com/hex.h"
#include "platform/error.h"

namespace kavron::com {

GUID ParseGuid(std::string_view s) {
  const std::optional<GUID> guid = TryParseGuid(s);
  if (!guid) throw Error("'" + std::string(s) + "' is not a valid GUID");
  return *guid;
}

std::string FormatGuid(const GUID& guid) {
  std::string out;
  // 32 digits, 4 dashes and 2 braces, the length TryParseGuid demands.
  out.reserve(38);
  const auto put = [&out](std::uint64_t value, int digits) { AppendHex(out, value, digits); };
  out += '{';
  put(guid.Data1, 8);
  out += '-';
  put(guid.Data2, 4);
  out += '-';
  put(guid.Data3, 4);
  out += '-';
  for (std::size_t i = 0; i < 8; ++i) {
    // Splits Data4 into the two bytes before the last dash and the six after it.
    if (i == 2) out += '-';
    put(guid.Data4[i], 2);
  }
  out += '}';
  return out;
}

}  // namespace kavron::com
