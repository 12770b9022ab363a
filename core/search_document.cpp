/*
 * Builds a search document in three steps: SearchValue escapes a typed value, SearchCriterion
 * wraps it in its field's element, and SearchDocument joins the finished criteria. The last two
 * escape nothing, and a value must pass through SearchValue only once, since a second pass would
 * escape its own "&amp;" again.
 */
#include "core/search_document.h"

#include "core/report_list.h"
#include "platform/text.h"

namespace kavron {

std::string SearchValue(std::string_view typed) { return text::ReplaceAll(typed, "&", "&amp;"); }

std::string SearchCriterion(std::string_view field, std::string_view value) {
  std::string criterion = "<";
  criterion.append(field).append(">").append(value).append("</").append(field).append(">");
  return criterion;
}

std::string SearchDocument(std::span<const std::string> criteria, std::string_view transaction_type) {
  std::string document;
  for (const std::string& criterion : criteria) document += criterion;
  if (transaction_type != kAllTransactionTypes) {
    document.append("<transtype>").append(transaction_type).append("</transtype>");
  }
  return document.empty() ? document : "<search>" + document + "</search>";
}

}  // namespace kavron
