#include "batch/batch_record.h"

#include <algorithm>

#include "core/request_document.h"

namespace kavron {
namespace {

// Where a field of the column table goes; InvoiceNumber goes nowhere.
std::string* InputOfField(TransactionInputs& inputs, std::string_view field_name) {
  if (field_name == "ChargeType") return &inputs.transaction_type;
  if (field_name == "GateID") return &inputs.gate_id;
  if (field_name == "CardNumber") return &inputs.card_number;
  if (field_name == "CardCVVData") return &inputs.cvv2;
  if (field_name == "CardExpMM") return &inputs.expiry_month;
  if (field_name == "CardExpYY") return &inputs.expiry_year;
  if (field_name == "TransAmount") return &inputs.amount;
  return nullptr;
}

}  // namespace

TransactionInputs RecordInputs(const std::vector<std::string>& fields, const std::vector<std::string>& columns,
                               bool allow_duplicates, const std::function<void()>& before_each_field) {
  TransactionInputs inputs;
  inputs.payment_method = kBatchPaymentMethod;
  inputs.allow_duplicates = allow_duplicates;
  inputs.show_reply = true;
  const std::size_t count = std::min(fields.size(), columns.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (before_each_field) before_each_field();
    if (std::string* input = InputOfField(inputs, columns[i])) *input = fields[i];
  }
  return inputs;
}

bool SendsMarkup(const TransactionInputs& inputs, const std::vector<std::string>& columns) {
  // The document with the markup taken out of every field differs from the one sent
  // exactly when a field that reaches it holds some.
  TransactionInputs stripped = inputs;
  bool any = false;
  for (const std::string& column : columns) {
    if (std::string* input = InputOfField(stripped, column)) {
      any = std::erase_if(*input, [](char c) { return c == '<' || c == '>' || c == '&'; }) > 0 || any;
    }
  }
  return any && BuildRequestDocument(stripped) != BuildRequestDocument(inputs);
}

}  // namespace kavron
