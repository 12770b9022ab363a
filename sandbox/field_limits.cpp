#include "sandbox/field_limits.h"

#include <algorithm>

namespace kavron::sandbox {

namespace {

// Every byte but the continuation bytes of multi-byte characters starts a character.
std::size_t Utf8Characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::optional<FieldLimit> FirstOverlongField(const TransactionRequest& request) {
  for (const FieldLimit& limit : kStoredFieldLimits) {
    if (Utf8Characters(request.Get(limit.field)) > limit.characters) return limit;
  }
  return std::nullopt;
}

}  // namespace kavron::sandbox
