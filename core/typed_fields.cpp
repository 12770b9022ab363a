#include "core/typed_fields.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/error.h"
#include "platform/text.h"
#include "services/reports_contract.h"

namespace kavron {
namespace {

// The whole-number fields by name (the transaction service writes them in lower case).
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kCaptions = {{
    {"ClientID", "Client ID"},
    {services::kSiteIDField, "Site ID"},
    {"PriceID", "Price ID"},
    {services::kBatchIDField, "Batch ID"},
    {services::kGatewayIDField, "Gateway ID"},
    {services::kMaxRecordsField, "Max Records"},
}};

}  // namespace

std::string_view FieldCaption(std::string_view element) {
  for (const auto& [field, caption] : kCaptions) {
    if (text::EqualsIgnoringCase(field, element)) return caption;
  }
  return element;
}

std::vector<services::SoapField> TypedFieldsNamingTheField(const services::SoapOperation& operation,
                                                           std::span<const std::string> values) {
  try {
    return services::TypedFields(operation, values);
  } catch (const Error& error) {
    // The conversion fails on the first whole-number field, in field order, whose value is none.
    for (std::size_t i = 0; i < operation.fields.size() && i < values.size(); ++i) {
      std::int32_t number = 0;
      if (operation.fields[i].type == services::FieldType::kInt32 && !text::TryStrToInt(values[i], number)) {
        throw Error(std::string(FieldCaption(operation.fields[i].element)) + ": " + error.what(), error.Details());
      }
    }
    throw;
  }
}

}  // namespace kavron
