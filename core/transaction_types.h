#pragma once

#include <array>
#include <span>
#include <string_view>

// The payment methods and transaction types the client offers, as the Transactions tab
// lists them and the batch importer and the follow-up actions read them.
namespace kavron {

// The payment methods, by their index in the Transactions tab's list.
enum PaymentMethod { kCreditCard, kCheck, kGiftCard, kLoyaltyCard, kEbtCard };
inline constexpr std::array<std::string_view, 5> kPaymentMethods = {"Credit Card", "Check", "Gift Card", "Loyalty Card",
                                                                    "EBT Card"};

// The transaction types offered for a payment method (an index of kPaymentMethods, or
// -1 for a method typed by hand, which offers none) and a business type (BusinessType),
// in list order.
std::span<const std::string_view> OfferedTransactionTypes(int payment_method, int business_type);

// A transaction type the Credit Card payment method offers with some business type
// (compared case-sensitively): what a batch of credit card transactions may carry.
bool IsCreditCardType(std::string_view transaction_type);

// A transaction type that refers to an earlier transaction by its gate id: its request
// carries gateid, and the result grid's follow-up action of that name submits it for a
// listed transaction whose approval flag, in approval_column, is "Y"; on any other row
// the action shows refusal instead. After a void or a force the report runs again.
struct GateIdType {
  std::string_view name;
  int approval_column;
  std::string_view refusal;
  bool refreshes_report;
};
inline constexpr std::array<GateIdType, 4> kGateIdTypes = {{
    {"Void", 6, "Can not VOID a non-approved transaction", true},
    {"Credit", 5, "Can not CREDIT a non-approved transaction", false},
    {"Force", 5, "Can not Force a non-approved or non AUTH transaction", true},
    {"Reversal", 5, "Can not Force a non-approved or non AUTH transaction", false},
}};
enum GateIdTypeIndex { kVoidType, kCreditType, kForceType, kReversalType };

// The entry of kGateIdTypes named transaction_type exactly (case-sensitive); nullptr for
// any other type.
const GateIdType* FindGateIdType(std::string_view transaction_type);

}  // namespace kavron
