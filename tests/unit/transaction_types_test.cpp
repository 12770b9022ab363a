#include "core/transaction_types.h"

#include <gtest/gtest.h>

namespace kavron {
namespace {

// What the batch importer and the follow-up actions read: exact names only, so not the
// types of other payment methods, another letter case or blanks.
TEST(TransactionTypes, CreditCardTypesAreThoseAnyBusinessTypeOffersForCreditCard) {
  const struct {
    const char* type;
    bool credit_card;
  } cases[] = {
      {"Sale", true},      {"Auth", true},      {"Force", true},     {"Void", true},   {"Credit", true},
      {"Tipedit", true},  // offered to restaurants only
      {"Reversal", false}, {"Checkver", false}, {"Activate", false}, {"Redem", false}, {"Balance", false},
      {"sale", false},     {"SALE", false},     {" Sale", false},    {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(IsCreditCardType(c.type), c.credit_card);
  }
}

TEST(TransactionTypes, GateIdTypesWithTheirApprovalColumns) {
  const struct {
    const char* type;
    int approval_column;  // -1: no gate id type
  } cases[] = {
      {"Void", 6}, {"Credit", 5}, {"Force", 5}, {"Reversal", 5}, {"void", -1}, {"Sale", -1}, {"Tipedit", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const GateIdType* found = FindGateIdType(c.type);
    EXPECT_EQ(found == nullptr ? -1 : found->approval_column, c.approval_column);
  }
}

}  // namespace
}  // namespace kavron
