#pragma once

#include <span>
#include <string>
#include <string_view>

// The typed path's serialiser: a request record as a SOAP 1.1 envelope with the prefixes
// "SOAP-ENV" (envelope) and "NS1" (the contract's namespace, bound on the operation
// element). One line, no white space; fields unqualified, in the order given.
namespace kavron::services {

struct SoapField {
  std::string_view name;
  std::string value;  // the value as text (integers in decimal); escaped when written (xml::EscapeText)
};

// <?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="..."><SOAP-ENV:Body>
// <NS1:operation xmlns:NS1="namespace_uri"><field>value</field>...</NS1:operation>
// </SOAP-ENV:Body></SOAP-ENV:Envelope>
std::string SerializeSoapRequest(std::string_view namespace_uri, std::string_view operation,
                                 std::span<const SoapField> fields);

}  // namespace kavron::services
