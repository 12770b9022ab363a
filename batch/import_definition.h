#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavron {

// The layout of a batch record: its column titles, comma-separated, in field order.
// The number of titles is the number of fields every record must have.
inline constexpr std::string_view kImportDataDefinition =
    "Charge Type,GateID,Card Number,CVV Data,Expire Month,Expire Year,Amount,Invoice Number";

// The field name a column title stands for ("Card Number" gives "CardNumber"); empty
// for a title the batch format does not know.
std::string_view FieldNameOfTitle(std::string_view title);

// The column table of a definition: the field name of each column, in order. Throws
// kavron::Error "Unknown column title "<title>" in the import data definition" for a
// title the batch format does not know.
std::vector<std::string> ColumnTable(std::string_view definition);

}  // namespace kavron
