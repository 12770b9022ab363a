/*
 * Keeps the offered types in constant tables and answers questions about them by lookup.
 * OfferedTransactionTypes picks a table, and IsCreditCardType searches what it returns, so a type
 * added to a credit card table is accepted there too. FindGateIdType uses a separate table:
 * "Reversal" is found there although no list offers it.
 */
#include "core/transaction_types.h"

#include <algorithm>

#include "core/business_profiles.h"  // BusinessType

namespace kavron {

namespace {

constexpr std::string_view kCreditCardTypes[] = {"Sale", "Auth", "Force", "Void", "Credit"};
constexpr std::string_view kRestaurantCreditCardTypes[] = {"Sale", "Auth", "Force", "Void", "Credit", "Tipedit"};
constexpr std::string_view kRetailCheckTypes[] = {"Checkver"};
constexpr std::string_view kCheckTypes[] = {"Checkver", "Sale", "Void"};
constexpr std::string_view kGiftCardTypes[] = {"Sale", "Activate", "Add", "Balance", "Deactivate", "Replace", "Void"};
constexpr std::string_view kLoyaltyCardTypes[] = {"Redem",      "Activate", "Add", "Balance",
                                                  "Deactivate", "Replace",  "Void"};
constexpr std::string_view kEbtCardTypes[] = {"Sale", "Credit"};

}  // namespace

// The spans view static arrays, so callers may keep them. The business type matters only for
// credit cards and checks: kCheck with kRetail gives just "Checkver".
std::span<const std::string_view> OfferedTransactionTypes(int payment_method, int business_type) {
  switch (payment_method) {
    case kCreditCard:
      if (business_type == kRestaurant) return kRestaurantCreditCardTypes;
      return kCreditCardTypes;
    case kCheck:
      if (business_type == kRetail) return kRetailCheckTypes;
      return kCheckTypes;
    case kGiftCard:
      return kGiftCardTypes;
    case kLoyaltyCard:
      return kLoyaltyCardTypes;
    case kEbtCard:
      return kEbtCardTypes;
    default:
      return {};
  }
}

bool IsCreditCardType(std::string_view transaction_type) {
  // Counts through the business types, so it relies on their values being consecutive from kRetail
  // to kAutoRental.
  for (int business_type = kRetail; business_type <= kAutoRental; ++business_type) {
    const auto types = OfferedTransactionTypes(kCreditCard, business_type);
    if (std::ranges::find(types, transaction_type) != types.end()) return true;
  }
  return false;
}

const GateIdType* FindGateIdType(std::string_view transaction_type) {
  const auto found = std::ranges::find(kGateIdTypes, transaction_type, &GateIdType::name);
  // Points into the constant table, so the caller must not free it.
  return found == kGateIdTypes.end() ? nullptr : &*found;
}

}  // namespace kavron
