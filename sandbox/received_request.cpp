#include "sandbox/received_request.h"

#include "sandbox/ascii.h"

namespace kavron::sandbox {

std::optional<std::string> ReceivedRequest::Header(std::string_view name) const {
  for (const auto& [header, value] : headers) {
    if (EqualsIgnoringCase(header, name)) return value;
  }
  return std::nullopt;
}

}  // namespace kavron::sandbox
