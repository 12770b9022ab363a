#pragma once

#include <span>
#include <string_view>

// The operations of the gateway's web services described once, as data: the contract
// of each (element names, schema types, SOAP action, result) with what the raw path
// fills in (placeholders, envelope template). Plain constants, nothing that serialises
// or sends: the client's paths (services/soap_operation.h), the sandbox that serves the
// operations and describes them by WSDL, and the tests read the same rows.
namespace kavron::services {

enum class SoapVersion { k11, k12 };

// The services, each with a typed component of its own in the gateway object.
enum class ServiceId { kTransact, kReports };

struct SoapOperation;

// One service: its contract's names and the operations of its port type, in order.
struct SoapService {
  ServiceId id;
  std::string_view namespace_uri;     // every message element lies in it
  std::string_view built_in_address;  // where the typed path posts when given no address
  std::string_view port_type;         // "transactSoap"
  std::string_view service_name;      // "transact"
  std::string_view port_name;         // "transactSoap"
  std::string_view endpoint_path;     // "/wswebservices/transact.asmx"
};

// How a field's value (a text) goes out on each path; its schema type in brackets.
enum class FieldType {
  kText,      // [xs:string] as it is; escaped for XML on both paths
  kInt32,     // [xs:int] typed path: converted to a 32-bit integer and written in decimal,
              // failing with "'<text>' is not a valid integer value"; raw path: the text, escaped
  kDocument,  // [xs:string] an XML document as text: typed path ConvertForTypedPath (the
              // serialiser escapes it); raw path ConvertForRawPath, put in as it is
  kBoolean,   // [xs:boolean] "true" or "false"; both paths send it as it is
  kDateTime,  // [xs:dateTime] an XML Schema date-time (XmlDateTime); both paths send it as it is
};

struct SoapOperationField {
  std::string_view element;  // the element name, spelled as the wire spells it
  FieldType type;
  std::string_view placeholder;  // its placeholder in the raw path's envelope
};

// What the result element (the operation + "Result" inside operation + "Response")
// holds.
enum class ResultType {
  kText,      // [xs:string] a plain text
  kDocument,  // [a type of the result element's own name, in the service's namespace] a
              // document: its elements as markup, or the same document as escaped text
};

// One operation: its request record (the fields in wire order), its result, the raw
// path's envelope template with the version of SOAP it speaks, and its SOAP action.
struct SoapOperation {
  const SoapService* service;
  std::string_view name;    // the body's operation element
  std::string_view action;  // namespace URI + "/" + name; the typed path sends it quoted
  std::span<const SoapOperationField> fields;
  std::string_view envelope;  // placeholders filled in field order, every occurrence; "" for
                              // an operation the client never calls
  SoapVersion envelope_version;
  ResultType result = ResultType::kDocument;
};

}  // namespace kavron::services
