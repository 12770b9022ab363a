/*
 * Keeps the transaction types as one constant table and finds a row by name. A row gives the name,
 * what the transaction refers to, whether it needs an amount, whether its card is checked, and
 * where it goes once approved. The Void row thus reads: an earlier transaction, no amount, no card
 * check, removes a batch entry.
 */
#include "sandbox/transaction_types.h"

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace kavron::sandbox {

namespace {

using enum TransactionSubject;
using enum TransactionEffect;

// Force and Credit with a gate id act on that transaction (an open authorisation, a
// batch entry); without one they stand alone with their own card.
constexpr std::array kTypes{
    TransactionType{"Sale", kCard, true, true, kIntoBatch},
    TransactionType{"Auth", kCard, true, true, kIntoAuthorisations},
    TransactionType{"Force", kCardOrEarlierTransaction, true, true, kIntoBatch},
    TransactionType{"Credit", kCardOrEarlierTransaction, true, true, kIntoBatch},
    TransactionType{"Void", kEarlierTransaction, false, false, kVoidsBatchEntry},
    TransactionType{"Reversal", kEarlierTransaction, false, false, kReversesAuthorisation},
    TransactionType{"Tipedit", kCard, true, true, kIntoBatch},
    TransactionType{"Checkver", kCard, true, false, kNone},
    TransactionType{"Activate", kCard, true, true, kIntoBatch},
    TransactionType{"Add", kCard, true, true, kIntoBatch},
    TransactionType{"Redem", kCard, true, true, kIntoBatch},
    TransactionType{"Balance", kCard, false, true, kNone},
    TransactionType{"Deactivate", kCard, false, true, kNone},
    TransactionType{"Replace", kCard, false, true, kNone},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed. "sale" finds the row whose name is spelled "Sale".
const TransactionType* FindTransactionType(std::string_view name) {
  const auto found = std::ranges::find_if(
      kTypes, [&](const TransactionType& type) { return text::EqualsIgnoringCase(type.name, name); });
  return found == kTypes.end() ? nullptr : &*found;
}

}  // namespace kavron::sandbox
