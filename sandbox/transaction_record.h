#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "sandbox/transaction_types.h"

namespace kavron::sandbox {

// An approved transaction as a batch or the open authorisations hold it.
struct BatchEntry {
  std::int64_t gate_id = 0;
  std::string transtype;  // the type's own spelling: "Sale", "Credit", ...
  std::int64_t amount_cents = 0;
  std::string card_number;
  std::string auth_code;
  std::string reference;  // client_transref
};

// The card holder's details that a request may carry and a search may look for.
struct CardHolder {
  std::string first_name;
  std::string last_name;
  std::string city;
  std::string state;
  std::string zip;
  std::string email;
};

// A transaction that was given a gate id, approved or declined, as the reports list it.
struct TransactionRecord {
  BatchEntry entry;  // for a transaction on an earlier one: that one's card (and amount, but for a credit)
  bool approved = false;
  std::string response_code;  // "0", "05", ...
  std::string description;
  TransactionEffect effect = TransactionEffect::kNone;  // of its type: where it went, or would have gone
  std::int32_t site_id = 0;
  std::int32_t client_id = 0;
  int batch_number = 0;  // the site's open batch when it was made
  std::chrono::system_clock::time_point made_at;
  // As the request gave them; for a transaction on an earlier one, as that one's did.
  CardHolder holder;
  std::string server;  // of a restaurant request
};

}  // namespace kavron::sandbox
