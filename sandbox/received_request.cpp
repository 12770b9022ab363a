/*
 * Looks a header up by a linear walk in list order, so a repeated name yields its first value.
 */
#include "sandbox/received_request.h"

#include "platform/text.h"

namespace kavron::sandbox {

std::optional<std::string> ReceivedRequest::Header(std::string_view name) const {
  for (const auto& [header, value] : headers) {
    if (text::EqualsIgnoringCase(header, name)) return value;
  }
  return std::nullopt;
}

}  // namespace kavron::sandbox
