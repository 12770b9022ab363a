#pragma once

#include <string>
#include <string_view>

namespace kavron::services {

// Reads a reply envelope (SOAP 1.1 or 1.2) of operation: a SOAP fault throws
// kavron::Error with the fault text; otherwise returns the whole content of the
// operation + "Result" element exactly as it stands in the reply (child elements
// included, nothing reformatted). A reply that is not XML, or holds no result element,
// throws kavron::Error saying so.
std::string ReadSoapResult(std::string_view reply, std::string_view operation);

}  // namespace kavron::services
