#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sandbox/soap_request.h"

namespace kavron::sandbox {

// Reads the fields of one operation as their schema types; a field that is missing or
// not of its type makes the request one that cannot be served: each failure throws
// SoapRequestError naming the operation and the field.
class FieldReader {
 public:
  explicit FieldReader(const SoapRequest& request) : request_(&request) {}

  const std::string& Text(std::string_view name) const;

  // A 32-bit integer in decimal; white space around it is allowed, as in xs:int.
  std::int32_t Integer(std::string_view name) const;

  // "true", "false", "1" or "0", white space around it allowed, as in xs:boolean.
  bool Boolean(std::string_view name) const;

  // Throws SoapRequestError "<operation>: the field '<name>' must be <what>, not '<text>'".
  [[noreturn]] void FailType(std::string_view name, std::string_view what) const;

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  const SoapRequest* request_;
};

// text without the white space (blank, tab, CR, LF) around it, as XML Schema reads values.
std::string_view TrimXmlSpace(std::string_view text);

}  // namespace kavron::sandbox
