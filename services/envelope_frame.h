#pragma once

#include <string_view>

// What the raw path's envelope templates of both services put around their operation
// element: the XML declaration, the envelope with the schema namespaces and its body,
// in SOAP 1.1 (prefix "soap") and SOAP 1.2 (prefix "soap12").
namespace kavron::services {

inline constexpr std::string_view kSoap11EnvelopeStart =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
inline constexpr std::string_view kSoap11EnvelopeEnd = "</soap:Body></soap:Envelope>";

inline constexpr std::string_view kSoap12EnvelopeStart =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>";
inline constexpr std::string_view kSoap12EnvelopeEnd = "</soap12:Body></soap12:Envelope>";

}  // namespace kavron::services
