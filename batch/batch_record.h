#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/transaction_inputs.h"

// One record of a batch file on its way to the transaction submission.
namespace kavron {

// The payment method every batch record is sent as.
inline constexpr std::string_view kBatchPaymentMethod = "CreditCard";

// The submission inputs of a record: each field given to the input its column names
// (columns: the column table, one field name per field), the track data empty so that
// the card number and expiry are sent, the reference and card holder texts empty, only
// allow duplicates of the flags set as given, the reply shown. InvoiceNumber is not
// sent. before_each_field runs before each field is taken, so that a window can handle
// its pending events.
TransactionInputs RecordInputs(const std::vector<std::string>& fields, const std::vector<std::string>& columns,
                               bool allow_duplicates, const std::function<void()>& before_each_field);

// Whether a field of the record (inputs as RecordInputs made them from columns) that
// reaches its request document holds "<", ">" or "&". The document takes values as they
// stand, so such a value could change what the request does: the run does not send it.
// A field that is not sent (the invoice number, the CVV data, the gate id of a type
// that sends none) may hold them.
bool SendsMarkup(const TransactionInputs& inputs, const std::vector<std::string>& columns);

}  // namespace kavron
