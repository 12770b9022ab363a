#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/soap_operation.h"

namespace kavron {

// The caption under which the windows show the input of the whole-number field named
// element, letter case ignored ("Site ID" for "SiteID" and "siteid"); element itself
// for another field.
std::string_view FieldCaption(std::string_view element);

// services::TypedFields, whose error for a value that is no whole number also names the
// field: "Batch ID: '' is not a valid integer value".
std::vector<services::SoapField> TypedFieldsNamingTheField(const services::SoapOperation& operation,
                                                           std::span<const std::string> values);

}  // namespace kavron
