#pragma once

#include <string_view>

// The transaction types the sandbox serves and what each one does.
namespace kavron::sandbox {

// What a transaction refers to: a card (track data, or card number and expiry), an
// earlier transaction (by its gate id), or either, depending on whether a gate id is
// given.
enum class TransactionSubject { kCard, kEarlierTransaction, kCardOrEarlierTransaction };

// Where an approved transaction goes.
enum class TransactionEffect {
  kIntoBatch,              // a new entry of the open batch
  kIntoAuthorisations,     // an open authorisation, until forced or reversed
  kNone,                   // an inquiry or a card change: kept nowhere
  kVoidsBatchEntry,        // removes the earlier transaction from the open batch
  kReversesAuthorisation,  // removes the earlier open authorisation
};

struct TransactionType {
  std::string_view name;
  TransactionSubject subject;
  bool needs_amount;
  bool checks_card;  // Luhn check and expiry; a check verification takes an account number
  TransactionEffect effect;
};

// The type named name, ASCII letter case ignored; nullptr for an unknown type.
const TransactionType* FindTransactionType(std::string_view name);

}  // namespace kavron::sandbox
