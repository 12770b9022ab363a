#pragma once

#include <array>

#include "services/soap_serializer.h"
#include "services/transact_records.h"

// The transaction records as the serialiser's fields: element names and values in
// declaration order, integers in decimal.
namespace kavron::services {

std::array<SoapField, 1> SoapFields(const PostHTTP& record);
std::array<SoapField, 8> SoapFields(const PostXML& record);
std::array<SoapField, 4> SoapFields(const CloseBatch& record);

}  // namespace kavron::services
