#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sandbox/gateway_replies.h"
#include "sandbox/transaction_record.h"
#include "sandbox/transaction_request.h"
#include "sandbox/transaction_types.h"

// The sandbox gateway's state and rules: per site an open batch, open authorisations
// and the history of closed batches, and across sites the journal of every transaction
// given a gate id. Thread-safe: every call holds one lock.
namespace kavron::sandbox {

struct ClosedBatch {
  int batch_number = 0;
  std::vector<BatchEntry> entries;
  std::int64_t total_cents = 0;  // credits count negative
  std::chrono::system_clock::time_point closed_at;
};

// How many entries of a pool have each type, card and amount: the duplicate check looks
// a record up here instead of walking the pool, so a run's cost grows with its records
// and not with their square.
class EntryCounts {
 public:
  void Add(const BatchEntry& entry);
  void Remove(const BatchEntry& entry);
  void Clear() { counts_.clear(); }
  bool Holds(std::string_view transtype, std::string_view card_number, std::int64_t amount_cents) const;

 private:
  static std::string Key(std::string_view transtype, std::string_view card_number, std::int64_t amount_cents);

  std::unordered_map<std::string, int> counts_;
};

struct SiteState {
  int batch_number = 0;                // of the open batch; 0 before the site's first request
  std::size_t batch_transactions = 0;  // given a gate id while the open batch is open
  std::vector<BatchEntry> open_batch;
  std::vector<BatchEntry> open_authorisations;
  std::vector<ClosedBatch> history;  // oldest first
  // The entries of open_batch and open_authorisations, counted (kept with them).
  EntryCounts batch_counts;
  EntryCounts authorisation_counts;
};

// The whole state as the reports read it, under the gateway's lock.
struct GatewayState {
  const std::map<std::int32_t, SiteState>& sites;
  const std::vector<TransactionRecord>& journal;  // in gate id order, approvals and declines, every site

  // The state of site; an empty one for a site that has seen no request.
  const SiteState& Site(std::int32_t site_id) const;
  // The journal's transaction with gate_id; nullptr when there is none.
  const TransactionRecord* Transaction(std::int64_t gate_id) const;
};

// What the gateway keeps, at most.
struct GatewayLimits {
  // Transactions given a gate id (approved or declined, of any type) while a site's batch
  // is open; the next is answered "Batch Full" until the batch is closed.
  std::size_t transactions_per_batch = 100'000;
  // A site's closed batches kept; closing one more drops the oldest, with its
  // transactions (those of its time that are still open authorisations stay).
  std::size_t closed_batches_kept = 10;
};

class Gateway {
 public:
  explicit Gateway(GatewayLimits limits = {}) : limits_(limits) {}

  // The reply document to a transaction of site from client (see sandbox/README.md for
  // the rules).
  std::string PostTransaction(std::int32_t client_id, std::int32_t site_id, const TransactionRequest& request);

  // Closes the open batch of site: it moves into the history and a new batch opens.
  // batch_number, when given, must be the open batch's. Returns the reply document.
  std::string CloseBatch(std::int32_t site_id, std::optional<int> batch_number);

  // A copy of the state of site.
  SiteState Site(std::int32_t site_id) const;

  // reader(const GatewayState&) under the lock; returns what reader returns.
  template <typename Reader>
  auto Read(Reader&& reader) const {
    const std::lock_guard lock(mutex_);
    return reader(GatewayState{sites_, journal_});
  }

 private:
  SiteState& SiteOf(std::int32_t site_id);
  // A transaction on an earlier one, named by its gate id (void, reversal, force of an
  // authorisation, credit of a settled transaction).
  Outcome PostOnEarlier(SiteState& site, const TransactionType& type, const TransactionRequest& request,
                        TransactionReply& reply, TransactionRecord& record);
  // A transaction with a card of its own.
  Outcome PostWithCard(SiteState& site, const TransactionType& type, const TransactionRequest& request,
                       TransactionReply& reply, TransactionRecord& record);
  // Gives the reply a new gate id (returned) and auth_code, or a new auth code when
  // auth_code is empty.
  std::int64_t Approve(TransactionReply& reply, std::string auth_code);

  // Drops the site's oldest closed batch and the journal's records of its time.
  void DropOldestBatch(std::int32_t site_id, SiteState& site);

  const GatewayLimits limits_;
  mutable std::mutex mutex_;
  std::map<std::int32_t, SiteState> sites_;
  std::vector<TransactionRecord> journal_;
  std::int64_t next_gate_id_ = 100001;
  int next_batch_number_ = 1;
};

}  // namespace kavron::sandbox
