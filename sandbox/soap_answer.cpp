/*
 * Builds SOAP envelopes as plain strings and wraps them in an HttpAnswer with the matching status
 * and content type. Results and faults share the same envelope start and end, and the version
 * chosen there must also be the one used for the content type.
 */
#include "sandbox/soap_answer.h"

#include "platform/xml_escape.h"
#include "services/soap_contract.h"

namespace kavron::sandbox {

namespace {

// Leaves Envelope and Body open; the caller must append kEnvelopeEnd after its content.
std::string EnvelopeStart(SoapVersion version) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"";
  out += version == SoapVersion::k12 ? services::kSoap12EnvelopeNamespace : services::kSoap11EnvelopeNamespace;
  out += "\" xmlns:xsi=\"";
  out += services::kXmlSchemaInstanceNamespace;
  out += "\" xmlns:xsd=\"";
  out += services::kXmlSchemaNamespace;
  out += "\"><soap:Body>";
  return out;
}

constexpr std::string_view kEnvelopeEnd = "</soap:Body></soap:Envelope>";

}  // namespace

std::string SoapContentType(SoapVersion version) {
  return version == SoapVersion::k12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8";
}

HttpAnswer ResultAnswer(SoapVersion version, std::string_view namespace_uri, std::string_view operation,
                        std::string_view result_xml) {
  const std::string response = services::ResponseElementName(operation);
  const std::string result = services::ResultElementName(operation);
  std::string body = EnvelopeStart(version);
  body += '<' + response + " xmlns=\"";
  // This default namespace also covers elements of result_xml that have no prefix and declare none
  // of their own.
  body += namespace_uri;
  body += "\"><" + result + '>';
  body += result_xml;
  body += "</" + result + "></" + response + '>';
  body += kEnvelopeEnd;
  return HttpAnswer{200, SoapContentType(version), std::move(body)};
}

HttpAnswer FaultAnswer(SoapVersion version, FaultSide side, std::string_view text) {
  // The text may quote request input, so markup characters in it must be escaped to keep the
  // envelope well-formed.
  const std::string escaped = xml::EscapeText(text);
  std::string body = EnvelopeStart(version);
  if (version == SoapVersion::k12) {
    body += "<soap:Fault><soap:Code><soap:Value>";
    body += side == FaultSide::kClient ? "soap:Sender" : "soap:Receiver";
    body += "</soap:Value></soap:Code><soap:Reason><soap:Text xml:lang=\"en\">" + escaped +
            "</soap:Text></soap:Reason></soap:Fault>";
  } else {
    body += "<soap:Fault><faultcode>";
    body += side == FaultSide::kClient ? "soap:Client" : "soap:Server";
    body += "</faultcode><faultstring>" + escaped + "</faultstring></soap:Fault>";
  }
  body += kEnvelopeEnd;
  // Faults of either side go out with 500, so only the fault code tells a client fault from a
  // server one.
  return HttpAnswer{500, SoapContentType(version), std::move(body)};
}

}  // namespace kavron::sandbox
