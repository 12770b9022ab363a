#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/gateway_replies.h"
#include "sandbox/transaction_request.h"
#include "sandbox/transaction_types.h"

// The sandbox gateway's state and rules: per site an open batch, open authorisations
// and the history of closed batches. Thread-safe: every call holds one lock.
namespace kavron::sandbox {

struct BatchEntry {
  std::int64_t gate_id = 0;
  std::string transtype;  // the type's own spelling: "Sale", "Credit", ...
  std::int64_t amount_cents = 0;
  std::string card_number;
  std::string auth_code;
  std::string reference;  // client_transref
};

struct ClosedBatch {
  int batch_number = 0;
  std::vector<BatchEntry> entries;
  std::int64_t total_cents = 0;  // credits count negative
};

struct SiteState {
  int batch_number = 0;  // of the open batch; 0 before the site's first request
  std::vector<BatchEntry> open_batch;
  std::vector<BatchEntry> open_authorisations;
  std::vector<ClosedBatch> history;  // oldest first
};

class Gateway {
 public:
  // The reply document to a transaction of site (see sandbox/README.md for the rules).
  std::string PostTransaction(std::int32_t site_id, const TransactionRequest& request);

  // Closes the open batch of site: it moves into the history and a new batch opens.
  // batch_number, when given, must be the open batch's. Returns the reply document.
  std::string CloseBatch(std::int32_t site_id, std::optional<int> batch_number);

  // A copy of the state of site.
  SiteState Site(std::int32_t site_id) const;

 private:
  SiteState& SiteOf(std::int32_t site_id);
  // A transaction on an earlier one, named by its gate id (void, reversal, force of an
  // authorisation, credit of a sale).
  Outcome PostOnEarlier(SiteState& site, const TransactionType& type, const TransactionRequest& request,
                        TransactionReply& reply);
  // A transaction with a card of its own.
  Outcome PostWithCard(SiteState& site, const TransactionType& type, const TransactionRequest& request,
                       TransactionReply& reply);
  // Gives the reply a new gate id (returned) and auth_code, or a new auth code when
  // auth_code is empty.
  std::int64_t Approve(TransactionReply& reply, std::string auth_code);

  mutable std::mutex mutex_;
  std::map<std::int32_t, SiteState> sites_;
  std::int64_t next_gate_id_ = 100001;
  int next_batch_number_ = 1;
};

}  // namespace kavron::sandbox
