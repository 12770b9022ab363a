/*
 * Turns an operation's row and a list of values into request data, either typed fields for the
 * serialiser or a filled envelope template. Both ways match values to fields by position, so both
 * check the count first.
 */
#include "services/soap_operation.h"

#include <stdexcept>

#include "platform/text.h"
#include "platform/xml_escape.h"
#include "services/document_conversion.h"

namespace kavron::services {

namespace {

// Guards the indexing of operation.fields in the callers. Two values for GetOpenBatch throw
// "GetOpenBatch: 2 values for 3 fields".
void CheckValueCount(const SoapOperation& operation, std::span<const std::string> values) {
  if (values.size() != operation.fields.size()) {
    throw std::logic_error(std::string(operation.name) + ": " + std::to_string(values.size()) + " values for " +
                           std::to_string(operation.fields.size()) + " fields");
  }
}

}  // namespace

std::string SerializeSoapRequest(const SoapOperation& operation, std::span<const SoapField> fields) {
  return SerializeSoapRequest(operation.service->namespace_uri, operation.name, fields);
}

std::vector<SoapField> TypedFields(const SoapOperation& operation, std::span<const std::string> values) {
  CheckValueCount(operation, values);
  std::vector<SoapField> fields;
  fields.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const SoapOperationField& field = operation.fields[i];
    switch (field.type) {
      case FieldType::kText:
      case FieldType::kBoolean:
      case FieldType::kDateTime:
        fields.push_back({field.element, values[i]});
        break;
      case FieldType::kInt32:
        // Parsed and printed again, so the field carries the number in plain decimal, and bad text
        // throws before any record is returned.
        fields.push_back({field.element, std::to_string(text::StrToInt(values[i]))});
        break;
      case FieldType::kDocument:
        fields.push_back({field.element, ConvertForTypedPath(values[i])});
        break;
    }
  }
  return fields;
}

std::string FilledEnvelope(const SoapOperation& operation, std::span<const std::string> values) {
  CheckValueCount(operation, values);
  std::string envelope(operation.envelope);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const SoapOperationField& field = operation.fields[i];
    // Integers are not parsed here: unlike in TypedFields, their text is escaped and inserted like
    // any other.
    const std::string value =
        field.type == FieldType::kDocument ? ConvertForRawPath(values[i]) : xml::EscapeText(values[i]);
    envelope = text::ReplaceAll(envelope, field.placeholder, value);
  }
  return envelope;
}

}  // namespace kavron::services
