/*
 * Parses a request body into its SOAP version, operation name, namespace and fields. The steps go
 * from the outside in: XML, Envelope, Body, operation, fields. Each failure throws
 * SoapRequestError with the version known so far, so that the fault can be written in the form the
 * client used.
 */
#include "sandbox/soap_request.h"

#include <pugixml.hpp>

#include "platform/xml_nodes.h"
#include "services/soap_contract.h"

namespace kavron::sandbox {

using xml::FirstElement;
using xml::LocalName;

namespace {

// The namespace URI of an element: its prefix's declaration (or the default one) on
// it or the nearest ancestor that declares it; "" when nothing declares it.
std::string_view NamespaceOf(const pugi::xml_node& element) {
  const std::string_view name = element.name();
  const std::size_t colon = name.find(':');
  std::string attribute = "xmlns";
  if (colon != std::string_view::npos) {
    attribute += ':';
    attribute += name.substr(0, colon);
  }
  // For "soap:Body" this looks for "xmlns:soap", for "Body" for "xmlns". The climb ends at the
  // document node, which is not an element.
  for (pugi::xml_node node = element; node.type() == pugi::node_element; node = node.parent()) {
    if (const pugi::xml_attribute declared = node.attribute(attribute.c_str())) return declared.value();
  }
  return {};
}

}  // namespace

const std::string* SoapRequest::Field(std::string_view name) const {
  for (const auto& [field, value] : fields) {
    // When a field is repeated, the first one is returned.
    if (field == name) return &value;
  }
  return nullptr;
}

SoapRequest ReadSoapRequest(std::string_view body) {
  // Until the envelope's namespace has been read the version is unknown, so these early errors are
  // reported as SOAP 1.1.
  if (body.empty()) throw SoapRequestError(SoapVersion::k11, "The request has no body: POST a SOAP envelope");
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    throw SoapRequestError(SoapVersion::k11, std::string("The request is not XML: ") + parsed.description() +
                                                 " at offset " + std::to_string(parsed.offset));
  }

  SoapRequest request;
  const pugi::xml_node envelope = document.document_element();
  const std::string_view envelope_namespace = NamespaceOf(envelope);
  if (LocalName(envelope) != "Envelope" || (envelope_namespace != services::kSoap11EnvelopeNamespace &&
                                            envelope_namespace != services::kSoap12EnvelopeNamespace)) {
    throw SoapRequestError(SoapVersion::k11, "The request is not a SOAP 1.1 or 1.2 envelope");
  }
  request.version = envelope_namespace == services::kSoap12EnvelopeNamespace ? SoapVersion::k12 : SoapVersion::k11;

  pugi::xml_node body_element;
  for (pugi::xml_node child = FirstElement(envelope); child; child = child.next_sibling()) {
    // Body must be in the envelope's own namespace; a SOAP 1.1 Body inside a 1.2 envelope is not
    // accepted. Elements before it, such as Header, are passed over.
    if (child.type() == pugi::node_element && LocalName(child) == "Body" && NamespaceOf(child) == envelope_namespace) {
      body_element = child;
      break;
    }
  }
  if (!body_element) throw SoapRequestError(request.version, "The SOAP envelope has no Body");
  // The first element in Body is the operation; later ones are ignored.
  const pugi::xml_node operation = FirstElement(body_element);
  if (!operation) throw SoapRequestError(request.version, "The SOAP Body holds no operation");

  request.operation = LocalName(operation);
  request.operation_namespace = NamespaceOf(operation);
  for (pugi::xml_node field = FirstElement(operation); field; field = field.next_sibling()) {
    // Fields are stored by local name, so prefixes do not matter, and their namespace is not
    // checked. An element without text is kept with the value "", which Field tells apart from a
    // missing one.
    if (field.type() == pugi::node_element) request.fields.emplace_back(LocalName(field), field.text().get());
  }
  return request;
}

SoapVersion SoapVersionOf(std::string_view body) {
  try {
    // Parses the whole request just for its version. If the envelope was recognised but something
    // inside it is wrong, the error still carries the envelope's version; otherwise it carries
    // SOAP 1.1.
    return ReadSoapRequest(body).version;
  } catch (const SoapRequestError& error) {
    return error.Version();
  }
}

}  // namespace kavron::sandbox
