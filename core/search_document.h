#pragma once

#include <span>
#include <string>
#include <string_view>

// The search document of the Search Transactions report: the criteria the operator
// added, and the transaction type.
namespace kavron {

// A criterion's value as the editor keeps it: every "&" written as "&amp;" (also one
// that already begins "&amp;"); no other character is escaped.
std::string SearchValue(std::string_view typed);

// "<" field ">" value "</" field ">", with value as SearchValue left it.
std::string SearchCriterion(std::string_view field, std::string_view value);

// The criteria joined in order, then "<transtype>" type "</transtype>" unless the type
// is exactly "ALL"; the whole enclosed in "<search>" and "</search>", or "" when it is
// empty.
std::string SearchDocument(std::span<const std::string> criteria, std::string_view transaction_type);

}  // namespace kavron
