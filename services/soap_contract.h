#pragma once

#include <string>
#include <string_view>

// What every SOAP binding of the gateway shares: the envelope namespaces and the rules
// that turn a contract's namespace URI into SOAP actions and reply element names.
namespace kavron::services {

inline constexpr std::string_view kSoap11EnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr std::string_view kSoap12EnvelopeNamespace = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr std::string_view kXmlSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view kXmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

// The character encoding of the services' messages.
inline constexpr std::string_view kSoapEncoding = "utf-8";
// The Content-Type both paths send.
inline constexpr std::string_view kSoapContentType = "text/xml; charset=\"utf-8\"";

// The element of a reply that holds an operation's result text: operation + "Result",
// inside operation + "Response".
inline std::string ResultElementName(std::string_view operation) { return std::string(operation) + "Result"; }
inline std::string ResponseElementName(std::string_view operation) { return std::string(operation) + "Response"; }

}  // namespace kavron::services
