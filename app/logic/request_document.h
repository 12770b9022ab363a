#pragma once

#include <string>
#include <string_view>

#include "app/logic/transaction_inputs.h"

namespace kavron {

// The request document of one transaction: one line rooted at "request", elements in
// the gateway's fixed order, values inserted verbatim (no escaping).
std::string BuildRequestDocument(const TransactionInputs& inputs);

// The code of a list item written as code ">" name: the text before the first ">",
// or the whole text when it holds none ("ON>Ontario" gives "ON").
std::string ListItemCode(std::string_view item);

// The document as the typed path sends it: "&lt;" becomes "<", then "&gt;" becomes ">".
// The SOAP serialiser escapes the result as element text.
std::string ConvertForTypedPath(std::string_view document);

// The document as the raw path puts it into the envelope: "<" becomes "&lt;", then ">"
// becomes "&gt;"; an "&" that does not begin an entity or character reference becomes
// "&amp;" so that the envelope stays well-formed. Existing references ("&lt;", "&#38;")
// pass as they are.
std::string ConvertForRawPath(std::string_view document);

}  // namespace kavron
