/*
 * Turns a comma-separated list of column titles into field names. ColumnTable cuts one title at a
 * time off the front and has FieldNameOfTitle look it up in a fixed table, so the order of the
 * titles alone sets the order of the columns.
 */
#include "batch/import_definition.h"

#include "platform/error.h"

namespace kavron {
namespace {

struct TitledField {
  std::string_view title;
  std::string_view field_name;
};

constexpr TitledField kTitledFields[] = {
    {"Charge Type", "ChargeType"}, {"GateID", "GateID"},
    {"Card Number", "CardNumber"}, {"CVV Data", "CardCVVData"},
    {"Expire Month", "CardExpMM"}, {"Expire Year", "CardExpYY"},
    {"Amount", "TransAmount"},     {"Invoice Number", "InvoiceNumber"},
};

}  // namespace

std::string_view FieldNameOfTitle(std::string_view title) {
  for (const TitledField& field : kTitledFields) {
    // The match is exact: "amount" or " Amount" is unknown.
    if (field.title == title) return field.field_name;
  }
  return {};
}

std::vector<std::string> ColumnTable(std::string_view definition) {
  std::vector<std::string> columns;
  while (true) {
    const std::size_t comma = definition.find(',');
    const std::string_view title = definition.substr(0, comma);
    const std::string_view field_name = FieldNameOfTitle(title);
    // An empty definition, or a trailing comma, yields an empty title and throws here too.
    if (field_name.empty()) {
      throw Error("Unknown column title \"" + std::string(title) + "\" in the import data definition");
    }
    columns.emplace_back(field_name);
    if (comma == std::string_view::npos) return columns;
    definition.remove_prefix(comma + 1);
  }
}

}  // namespace kavron
