/*
 * Builds the request text by plain concatenation; the operation name and namespace go in
 * unescaped, so they must already be valid in XML markup.
 */
#include "services/soap_serializer.h"

#include "platform/xml_escape.h"
#include "services/soap_contract.h"

namespace kavron::services {

std::string SerializeSoapRequest(std::string_view namespace_uri, std::string_view operation,
                                 std::span<const SoapField> fields) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"";
  out += kSoap11EnvelopeNamespace;
  out += "\"><SOAP-ENV:Body><NS1:";
  out += operation;
  out += " xmlns:NS1=\"";
  out += namespace_uri;
  out += "\">";
  // An empty span leaves the operation element with no children.
  for (const SoapField& field : fields) xml::AppendTextElement(out, field.name, field.value);
  out += "</NS1:";
  out += operation;
  out += "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  return out;
}

}  // namespace kavron::services
