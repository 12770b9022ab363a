#pragma once

#include <span>
#include <string>
#include <vector>

#include "services/operation_rows.h"
#include "services/soap_serializer.h"

// What the client does with an operation's row (services/operation_rows.h): the typed
// path's record and the raw path's filled envelope.
namespace kavron::services {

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
