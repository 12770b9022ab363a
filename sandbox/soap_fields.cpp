/*
 * Reads named fields of a parsed SOAP request as text, integers or booleans. The typed readers go
 * through Text, so a missing field is reported before its type is considered, and failures end in
 * Fail, which attaches the request's SOAP version.
 */
#include "sandbox/soap_fields.h"

#include <charconv>

namespace kavron::sandbox {

std::string_view TrimXmlSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // For "  12 " the first kept index is 2 and the last is 3, giving length 2.
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

const std::string& FieldReader::Text(std::string_view name) const {
  // A field that is present but empty passes and yields "".
  const std::string* value = request_->Field(name);
  if (value == nullptr) Fail(request_->operation + ": the field '" + std::string(name) + "' is missing");
  return *value;
}

std::int32_t FieldReader::Integer(std::string_view name) const {
  const std::string_view digits = TrimXmlSpace(Text(name));
  std::int32_t value = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // An out-of-range value such as "2147483648" fails through error, and trailing characters fail
  // through stop.
  if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size()) {
    FailType(name, "a whole number");
  }
  return value;
}

bool FieldReader::Boolean(std::string_view name) const {
  const std::string_view value = TrimXmlSpace(Text(name));
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  FailType(name, "true or false");
}

void FieldReader::FailType(std::string_view name, std::string_view what) const {
  Fail(request_->operation + ": the field '" + std::string(name) + "' must be " + std::string(what) + ", not '" +
       Text(name) + "'");
}

void FieldReader::Fail(const std::string& message) const { throw SoapRequestError(request_->version, message); }

}  // namespace kavron::sandbox
