#pragma once

#include <string>
#include <string_view>

namespace kavron::services {

// Reads a reply envelope (SOAP 1.1 or 1.2) of operation: a SOAP fault throws
// kavron::Error with the fault text; otherwise returns what the operation + "Result"
// element holds, as a SOAP client reads it: its character data, entities decoded, when
// it holds text only (how a toolkit writes a string-typed result: "&lt;reply&gt;...");
// its inner markup as it stands in the reply when it holds elements, with each empty
// element written short ("<x/>") written as a start and an end tag ("<x></x>"). A reply
// that is not XML, or holds no result element, throws kavron::Error saying so.
std::string ReadSoapResult(std::string_view reply, std::string_view operation);

// A reply that is a SOAP envelope whose Body holds a Fault (SOAP 1.1 or 1.2, any
// prefixes, whatever status it came with) throws kavron::Error with the fault text, as
// ReadSoapResult does; any other text passes. Only the envelope's start is scanned
// unless it is a fault.
void ThrowIfSoapFault(std::string_view reply);

}  // namespace kavron::services
