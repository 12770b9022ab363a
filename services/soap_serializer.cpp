#include "services/soap_serializer.h"

#include "services/soap_contract.h"

namespace kavron::services {

std::string EscapeXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void AppendTextElement(std::string& out, std::string_view name, std::string_view text) {
  out += '<';
  out += name;
  out += '>';
  out += EscapeXmlText(text);
  out += "</";
  out += name;
  out += '>';
}

std::string SerializeSoapRequest(std::string_view namespace_uri, std::string_view operation,
                                 std::span<const SoapField> fields) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"";
  out += kSoap11EnvelopeNamespace;
  out += "\"><SOAP-ENV:Body><NS1:";
  out += operation;
  out += " xmlns:NS1=\"";
  out += namespace_uri;
  out += "\">";
  for (const SoapField& field : fields) AppendTextElement(out, field.name, field.value);
  out += "</NS1:";
  out += operation;
  out += "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  return out;
}

}  // namespace kavron::services
