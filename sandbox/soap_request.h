#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/error.h"

// Reading a request envelope, SOAP 1.1 or 1.2, whatever the prefixes: the operation is
// the first element of the Body, its fields are that element's child elements.
namespace kavron::sandbox {

enum class SoapVersion { k11, k12 };

struct SoapRequest {
  SoapVersion version = SoapVersion::k11;
  std::string operation;                                    // local name of the operation element
  std::string operation_namespace;                          // its namespace URI, "" for none
  std::vector<std::pair<std::string, std::string>> fields;  // local name, text (entities decoded)

  // The text of the first field named name (exact case); nullptr when there is none.
  const std::string* Field(std::string_view name) const;
};

// A request that cannot be served; answered with a SOAP fault of the given version
// (the request's, or 1.1 when the request is no envelope) whose text is what().
class SoapRequestError : public Error {
 public:
  SoapRequestError(SoapVersion version, const std::string& message) : Error(message), version_(version) {}
  SoapVersion Version() const { return version_; }

 private:
  SoapVersion version_;
};

// Throws SoapRequestError when body is empty, not XML, not a SOAP envelope, or has no
// operation.
SoapRequest ReadSoapRequest(std::string_view body);

// The version of the envelope in body; 1.1 when body is no envelope.
SoapVersion SoapVersionOf(std::string_view body);

}  // namespace kavron::sandbox
