#pragma once

#include <string>
#include <string_view>

#include "core/transaction_inputs.h"

namespace kavron {

// The request document of one transaction: one line rooted at "request", elements in
// the gateway's fixed order, values inserted verbatim (no escaping).
std::string BuildRequestDocument(const TransactionInputs& inputs);

// The code of a list item written as code ">" name: the text before the first ">",
// or the whole text when it holds none ("ON>Ontario" gives "ON").
std::string ListItemCode(std::string_view item);

}  // namespace kavron
