/*
 * Writes a WSDL document as one string from the operation rows, with no XML library in between.
 * WsdlDocument opens the root element and appends the parts in order: schema, messages, port type,
 * two bindings and the service. The parts refer to each other by name through the tns prefix, and
 * each helper builds those names again from the operation's name, so a change to a naming pattern
 * has to be made in every helper that uses it.
 */
#include "sandbox/wsdl_document.h"

#include "platform/xml_escape.h"
#include "services/soap_contract.h"

namespace kavron::sandbox {

namespace {

using services::FieldType;
using services::ResultType;
using services::SoapOperation;

// Text and document fields leave the switch and share the string type below it. With no default
// case, a compiler that warns about unhandled enumerators can point out a new field type.
std::string_view SchemaType(FieldType type) {
  switch (type) {
    case FieldType::kInt32:
      return "s:int";
    case FieldType::kBoolean:
      return "s:boolean";
    case FieldType::kDateTime:
      return "s:dateTime";
    case FieldType::kText:
    case FieldType::kDocument:
      break;
  }
  return "s:string";
}

// <s:element name="name" type="type" minOccurs="1" maxOccurs="1"/>
std::string Element(std::string_view name, std::string_view type) {
  // Neither argument is escaped here, so callers must pass text that can stand in an attribute as
  // it is.
  return "<s:element minOccurs=\"1\" maxOccurs=\"1\" name=\"" + std::string(name) + "\" type=\"" + std::string(type) +
         "\"/>";
}

// Writes two elements per operation, one for the request and one for the response. For PostXML
// these are PostXML, holding its fields in row order, and PostXMLResponse, holding the single
// element PostXMLResult.
std::string Schema(std::span<const SoapOperation* const> operations, std::string_view namespace_uri) {
  // The schema declares the prefix its type names use, so that it stands on its own.
  const std::string uri = xml::EscapeAttribute(namespace_uri);
  std::string out = "<wsdl:types><s:schema xmlns:tns=\"" + uri +
                    "\" elementFormDefault=\"qualified\" targetNamespace=\"" + uri + "\">";
  for (const SoapOperation* operation : operations) {
    const std::string name(operation->name);
    const std::string result = services::ResultElementName(name);
    out += "<s:element name=\"" + name + "\"><s:complexType><s:sequence>";
    for (const services::SoapOperationField& field : operation->fields)
      out += Element(field.element, SchemaType(field.type));
    out += "</s:sequence></s:complexType></s:element>";
    out += "<s:element name=\"" + services::ResponseElementName(name) + "\"><s:complexType><s:sequence>";
    // A document result names a type in the tns namespace, and the block below defines that type.
    // Both tests must agree, or the reference would point at nothing.
    out += Element(result, operation->result == ResultType::kText ? "s:string" : "tns:" + result);
    out += "</s:sequence></s:complexType></s:element>";
    if (operation->result == ResultType::kDocument) {
      // The reply document as elements, or the same document as text.
      out += "<s:complexType name=\"" + result +
             "\" mixed=\"true\"><s:sequence><s:any minOccurs=\"0\" maxOccurs=\"unbounded\" "
             "processContents=\"skip\"/></s:sequence></s:complexType>";
    }
  }
  return out + "</s:schema></wsdl:types>";
}

// Each message has one part that refers to a schema element: PostXMLSoapIn to PostXML,
// PostXMLSoapOut to PostXMLResponse.
std::string Messages(std::span<const SoapOperation* const> operations) {
  std::string out;
  for (const SoapOperation* operation : operations) {
    const std::string name(operation->name);
    out += "<wsdl:message name=\"" + name + "SoapIn\"><wsdl:part name=\"parameters\" element=\"tns:" + name +
           "\"/></wsdl:message>";
    out += "<wsdl:message name=\"" + name +
           "SoapOut\"><wsdl:part name=\"parameters\" element=\"tns:" + services::ResponseElementName(name) +
           "\"/></wsdl:message>";
  }
  return out;
}

std::string PortType(const services::SoapService& service, std::span<const SoapOperation* const> operations) {
  std::string out = "<wsdl:portType name=\"" + std::string(service.port_type) + "\">";
  for (const SoapOperation* operation : operations) {
    const std::string name(operation->name);
    // These message names must match the ones Messages writes, suffixes included.
    out += "<wsdl:operation name=\"" + name + "\"><wsdl:input message=\"tns:" + name +
           "SoapIn\"/><wsdl:output message=\"tns:" + name + "SoapOut\"/></wsdl:operation>";
  }
  return out + "</wsdl:portType>";
}

// The binding of one SOAP version; prefix is that version's WSDL binding namespace's.
std::string Binding(const services::SoapService& service, std::span<const SoapOperation* const> operations,
                    std::string_view binding_name, std::string_view prefix) {
  // The prefix must be one that the root element declares, which means "soap" or "soap12". It
  // selects the SOAP version for each extension element written below.
  const std::string p(prefix);
  std::string out = "<wsdl:binding name=\"" + std::string(binding_name) +
                    "\" type=\"tns:" + std::string(service.port_type) + "\"><" + p +
                    ":binding transport=\"http://schemas.xmlsoap.org/soap/http\"/>";
  for (const SoapOperation* operation : operations) {
    // The operation name must equal the one in the port type, since that is how a binding finds
    // its operation. The action is a URI and may hold characters that need escaping in an
    // attribute.
    out += "<wsdl:operation name=\"" + std::string(operation->name) + "\"><" + p + ":operation soapAction=\"" +
           xml::EscapeAttribute(operation->action) + "\" style=\"document\"/><wsdl:input><" + p +
           ":body use=\"literal\"/></wsdl:input><wsdl:output><" + p +
           ":body use=\"literal\"/></wsdl:output></wsdl:operation>";
  }
  return out + "</wsdl:binding>";
}

}  // namespace

std::string WsdlDocument(const services::SoapService& service, std::span<const SoapOperation* const> operations,
                         std::string_view address) {
  // A port type named "transactSoap" gives the bindings "transactSoap" and "transactSoap12".
  // Sharing a name with the port type is no clash, because WSDL keeps the names of bindings and
  // port types apart.
  const std::string soap11_binding(service.port_type);
  const std::string soap12_binding = soap11_binding + "12";
  const std::string location = xml::EscapeAttribute(address);
  const std::string namespace_uri = xml::EscapeAttribute(service.namespace_uri);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\""
      " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\""
      " xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\""
      " xmlns:s=\"" +
      std::string(services::kXmlSchemaNamespace) + "\" xmlns:tns=\"" + namespace_uri + "\" targetNamespace=\"" +
      namespace_uri + "\">";
  // Schema gets the URI unescaped because it escapes it itself; passing namespace_uri would turn
  // an "&" into "&amp;amp;".
  out += Schema(operations, service.namespace_uri);
  out += Messages(operations);
  out += PortType(service, operations);
  out += Binding(service, operations, soap11_binding, "soap");
  out += Binding(service, operations, soap12_binding, "soap12");
  out += "<wsdl:service name=\"" + std::string(service.service_name) + "\">";
  out += "<wsdl:port name=\"" + std::string(service.port_name) + "\" binding=\"tns:" + soap11_binding +
         "\"><soap:address location=\"" + location + "\"/></wsdl:port>";
  // Both ports give the same address, so the two SOAP versions are served at one location.
  out += "<wsdl:port name=\"" + std::string(service.port_name) + "12\" binding=\"tns:" + soap12_binding +
         "\"><soap12:address location=\"" + location + "\"/></wsdl:port>";
  return out + "</wsdl:service></wsdl:definitions>";
}

}  // namespace kavron::sandbox
