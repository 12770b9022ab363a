#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/soap_serializer.h"

// One operation of the gateway's web services described once, as data: what the typed
// path serialises and what the raw path fills in, so that both paths, the dispatcher
// that picks one and the tests read the same description.
namespace kavron::services {

enum class SoapVersion { k11, k12 };

// The services, each with a typed component of its own in the gateway object.
enum class ServiceId { kTransact, kReports };

// What the operations of one service share.
struct SoapService {
  ServiceId id;
  std::string_view namespace_uri;     // every message element lies in it
  std::string_view built_in_address;  // where the typed path posts when given no address
};

// How a field's value (a text) goes out on each path.
enum class FieldType {
  kText,      // as it is; escaped for XML on both paths
  kInt32,     // typed path: converted to a 32-bit integer and written in decimal, failing
              // with "'<text>' is not a valid integer value"; raw path: the text, escaped
  kDocument,  // an XML document as text: typed path ConvertForTypedPath (the serialiser
              // escapes it); raw path ConvertForRawPath, put in as it is
  kBoolean,   // "true" or "false", as XML Schema writes a boolean; both paths send it as it is
  kDateTime,  // an XML Schema date-time (XmlDateTime); both paths send it as it is
};

struct SoapOperationField {
  std::string_view element;  // the element name, spelled as the wire spells it
  FieldType type;
  std::string_view placeholder;  // its placeholder in the raw path's envelope
};

// One operation: its request record (the fields in wire order), the raw path's
// envelope template with the version of SOAP it speaks, and its SOAP action. The reply
// holds the result text in the element name + "Result" (ResultElementName).
struct SoapOperation {
  const SoapService* service;
  std::string_view name;    // the body's operation element
  std::string_view action;  // namespace URI + "/" + name; the typed path sends it quoted
  std::span<const SoapOperationField> fields;
  std::string_view envelope;  // placeholders filled in field order, every occurrence
  SoapVersion envelope_version;
};

// The typed path's request: SerializeSoapRequest with the operation's namespace and name.
std::string SerializeSoapRequest(const SoapOperation& operation, std::span<const SoapField> fields);

// The typed path's fields: one per field of operation, its value from values (one per
// field, in field order) converted by its type. The first kInt32 value, in field order,
// that is no whole number throws kavron::Error "'<text>' is not a valid integer value".
std::vector<SoapField> TypedFields(const SoapOperation& operation, std::span<const std::string> values);

// The raw path's envelope: every placeholder replaced, in field order, by its value as
// its type gives it. A value that holds a later placeholder's text is filled too: the
// replacements run one after the other over the whole text.
std::string FilledEnvelope(const SoapOperation& operation, std::span<const std::string> values);

}  // namespace kavron::services
