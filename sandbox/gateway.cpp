#include "sandbox/gateway.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "platform/text.h"
#include "sandbox/amount.h"
#include "sandbox/card_rules.h"
#include "sandbox/field_limits.h"
#include "sandbox/gateway_replies.h"
#include "sandbox/transaction_types.h"

namespace kavron::sandbox {

namespace {

std::optional<std::int64_t> ParseGateId(const std::string& text) {
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

// Six digits, different for every gate id and the same on every run.
std::string AuthCodeFor(std::int64_t gate_id) { return std::to_string(100000 + (gate_id * 7919) % 900000); }

void Describe(TransactionReply& reply, const BatchEntry& entry) {
  reply.amount = FormatAmount(entry.amount_cents);
  reply.card_type = CardType(entry.card_number);
  reply.last4 = Last4(entry.card_number);
}

std::int64_t SignedAmount(const BatchEntry& entry) {
  return text::EqualsIgnoringCase(entry.transtype, "Credit") ? -entry.amount_cents : entry.amount_cents;
}

// The current month, for the expiry check.
std::pair<int, int> CurrentYearMonth() {
  const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  return {static_cast<int>(today.year()), static_cast<int>(static_cast<unsigned>(today.month()))};
}

std::vector<BatchEntry>::iterator FindEntry(std::vector<BatchEntry>& entries, std::int64_t gate_id) {
  return std::ranges::find(entries, gate_id, &BatchEntry::gate_id);
}

// The entry of a closed batch with gate_id; nullptr when none.
const BatchEntry* FindSettled(SiteState& site, std::int64_t gate_id) {
  for (ClosedBatch& batch : site.history) {
    if (const auto closed = FindEntry(batch.entries, gate_id); closed != batch.entries.end()) return &*closed;
  }
  return nullptr;
}

// The card of a request: its track data when there is any, else card number and expiry.
struct CardData {
  std::string number;
  std::optional<Expiry> expiry;
  bool readable = true;  // false for track data that is not a card track
};

CardData CardOf(const TransactionRequest& request) {
  const std::string track = request.Get("trackdata");
  if (track.empty()) {
    return {request.Get("cardnumber"), ParseExpiry(request.Get("expmonth"), request.Get("expyear")), true};
  }
  const std::optional<TrackCard> card = ParseTrackData(track);
  if (!card) return {{}, std::nullopt, false};
  return {card->number, ParseExpiry(card->month, card->year), true};
}

std::int64_t GateIdOf(const TransactionRecord& record) { return record.entry.gate_id; }

// A transaction's record as its request gives it; the rules fill in the rest.
TransactionRecord NewRecord(std::int32_t client_id, std::int32_t site_id, int batch_number, const TransactionType& type,
                            const TransactionRequest& request) {
  TransactionRecord record;
  record.entry.transtype = type.name;
  record.entry.reference = request.Get("client_transref");
  record.effect = type.effect;
  record.site_id = site_id;
  record.client_id = client_id;
  record.batch_number = batch_number;
  record.made_at = std::chrono::system_clock::now();
  record.holder = {request.Get("first_name"), request.Get("last_name"), request.Get("city"),
                   request.Get("state"),      request.Get("zip"),       request.Get("email")};
  record.server = request.Get("server");
  return record;
}

}  // namespace

std::string EntryCounts::Key(std::string_view transtype, std::string_view card_number, std::int64_t amount_cents) {
  std::string key(transtype);
  key += '\n';
  key += card_number;
  key += '\n';
  key += std::to_string(amount_cents);
  return key;
}

void EntryCounts::Add(const BatchEntry& entry) {
  ++counts_[Key(entry.transtype, entry.card_number, entry.amount_cents)];
}

void EntryCounts::Remove(const BatchEntry& entry) {
  const auto found = counts_.find(Key(entry.transtype, entry.card_number, entry.amount_cents));
  if (found != counts_.end() && --found->second == 0) counts_.erase(found);
}

bool EntryCounts::Holds(std::string_view transtype, std::string_view card_number, std::int64_t amount_cents) const {
  return counts_.contains(Key(transtype, card_number, amount_cents));
}

const SiteState& GatewayState::Site(std::int32_t site_id) const {
  static const SiteState kUnknownSite;
  const auto found = sites.find(site_id);
  return found == sites.end() ? kUnknownSite : found->second;
}

const TransactionRecord* GatewayState::Transaction(std::int64_t gate_id) const {
  const auto found = std::ranges::lower_bound(journal, gate_id, {}, GateIdOf);
  return found != journal.end() && GateIdOf(*found) == gate_id ? &*found : nullptr;
}

SiteState& Gateway::SiteOf(std::int32_t site_id) {
  SiteState& site = sites_[site_id];
  if (site.batch_number == 0) site.batch_number = next_batch_number_++;
  return site;
}

SiteState Gateway::Site(std::int32_t site_id) const {
  const std::lock_guard lock(mutex_);
  const auto found = sites_.find(site_id);
  return found == sites_.end() ? SiteState{} : found->second;
}

std::string Gateway::PostTransaction(std::int32_t client_id, std::int32_t site_id, const TransactionRequest& request) {
  const std::lock_guard lock(mutex_);
  SiteState& site = SiteOf(site_id);

  TransactionReply reply;
  reply.batch_number = std::to_string(site.batch_number);
  // Nothing of a value too long to keep is kept or echoed.
  if (const std::optional<FieldLimit> too_long = FirstOverlongField(request)) {
    reply.outcome = Outcome::Failed("16", "Field Too Long: " + std::string(too_long->field) + " holds more than " +
                                              std::to_string(too_long->characters) + " characters");
    return WriteTransactionReply(reply);
  }
  reply.transtype = request.Get("transtype");
  reply.amount = request.Get("amount");
  reply.reference = request.Get("client_transref");
  const TransactionType* type = FindTransactionType(reply.transtype);
  if (type == nullptr) {
    reply.outcome = Outcome::Failed("10", "Invalid Transaction Type");
    return WriteTransactionReply(reply);
  }
  if (site.batch_transactions >= limits_.transactions_per_batch) {
    reply.outcome = Outcome::Failed("32", "Batch Full: close the batch to go on");
    return WriteTransactionReply(reply);
  }

  TransactionRecord record = NewRecord(client_id, site_id, site.batch_number, *type, request);
  if (type->subject == TransactionSubject::kEarlierTransaction ||
      (type->subject == TransactionSubject::kCardOrEarlierTransaction && !request.Get("gateid").empty())) {
    reply.outcome = PostOnEarlier(site, *type, request, reply, record);
  } else {
    reply.outcome = PostWithCard(site, *type, request, reply, record);
  }
  if (!reply.gate_id.empty()) {  // approved or declined: the reports list it
    record.entry.gate_id = std::stoll(reply.gate_id);
    record.entry.auth_code = reply.auth_code;
    record.approved = reply.outcome.result == Outcome::Result::kApproved;
    record.response_code = reply.outcome.code;
    record.description = reply.outcome.description;
    journal_.push_back(std::move(record));
    ++site.batch_transactions;
  }
  return WriteTransactionReply(reply);
}

std::int64_t Gateway::Approve(TransactionReply& reply, std::string auth_code) {
  const std::int64_t gate_id = next_gate_id_++;
  reply.gate_id = std::to_string(gate_id);
  reply.auth_code = auth_code.empty() ? AuthCodeFor(gate_id) : std::move(auth_code);
  return gate_id;
}

Outcome Gateway::PostOnEarlier(SiteState& site, const TransactionType& type, const TransactionRequest& request,
                               TransactionReply& reply, TransactionRecord& record) {
  const std::optional<std::int64_t> gate_id = ParseGateId(request.Get("gateid"));
  if (!gate_id) return Outcome::Failed("20", "Invalid Gate ID");
  const TransactionRecord* earlier = GatewayState{sites_, journal_}.Transaction(*gate_id);
  if (earlier == nullptr || earlier->site_id != record.site_id) return Outcome::Failed("25", "Transaction Not Found");
  if (!earlier->approved) return Outcome::Failed("26", "Transaction Not Approved");
  record.holder = earlier->holder;
  record.server = earlier->server;

  if (type.effect == TransactionEffect::kVoidsBatchEntry || type.effect == TransactionEffect::kReversesAuthorisation) {
    const bool voids = type.effect == TransactionEffect::kVoidsBatchEntry;
    std::vector<BatchEntry>& pool = voids ? site.open_batch : site.open_authorisations;
    const auto found = FindEntry(pool, *gate_id);
    if (found == pool.end()) return Outcome::Failed("25", "Transaction Not Found");
    Describe(reply, *found);
    record.entry.amount_cents = found->amount_cents;
    record.entry.card_number = found->card_number;
    (voids ? site.batch_counts : site.authorisation_counts).Remove(*found);
    pool.erase(found);
    Approve(reply, {});
    return Outcome::Approved();
  }

  if (type.name == "Force") {  // completes an open authorisation
    const auto authorisation = FindEntry(site.open_authorisations, *gate_id);
    if (authorisation == site.open_authorisations.end()) return Outcome::Failed("25", "Transaction Not Found");
    BatchEntry entry = *authorisation;
    site.authorisation_counts.Remove(entry);
    site.open_authorisations.erase(authorisation);
    Describe(reply, entry);
    entry.gate_id = Approve(reply, entry.auth_code);
    entry.transtype = type.name;
    record.entry = entry;
    site.batch_counts.Add(entry);
    site.open_batch.push_back(std::move(entry));
    return Outcome::Approved();
  }

  // A credit refunds part or all of a transaction of a closed batch.
  const BatchEntry* settled = FindSettled(site, *gate_id);
  if (settled == nullptr) return Outcome::Failed("27", "Transaction Not Settled");
  const std::optional<std::int64_t> amount = ParseAmount(request.Get("amount"));
  if (!amount || *amount <= 0) return Outcome::Failed("13", "Invalid Amount");
  BatchEntry entry{0, std::string(type.name), *amount, settled->card_number, {}, request.Get("client_transref")};
  Describe(reply, entry);
  entry.gate_id = Approve(reply, {});
  entry.auth_code = reply.auth_code;
  record.entry = entry;
  site.batch_counts.Add(entry);
  site.open_batch.push_back(std::move(entry));
  return Outcome::Approved();
}

Outcome Gateway::PostWithCard(SiteState& site, const TransactionType& type, const TransactionRequest& request,
                              TransactionReply& reply, TransactionRecord& record) {
  const CardData card = CardOf(request);
  if (!card.readable || (type.checks_card ? !IsValidCardNumber(card.number) : !AllDigits(card.number))) {
    return Outcome::Failed("12", "Invalid Card");
  }
  reply.card_type = CardType(card.number);
  reply.last4 = Last4(card.number);
  record.entry.card_number = card.number;
  if (type.checks_card && !card.expiry) return Outcome::Failed("14", "Invalid Expiry Date");

  std::int64_t amount = 0;
  if (type.needs_amount) {
    const std::optional<std::int64_t> parsed = ParseAmount(request.Get("amount"));
    if (!parsed || *parsed <= 0) return Outcome::Failed("13", "Invalid Amount");
    amount = *parsed;
    reply.amount = FormatAmount(amount);
  }
  record.entry.amount_cents = amount;
  const std::string auth_code = request.Get("authcode");
  const bool is_force = type.name == "Force";
  if (is_force && auth_code.empty()) return Outcome::Failed("15", "Invalid Auth Code");

  const auto decline = [&](std::string code, std::string description) {
    reply.gate_id = std::to_string(next_gate_id_++);
    return Outcome::Declined(std::move(code), std::move(description));
  };
  const auto [year, month] = CurrentYearMonth();
  if (type.checks_card && IsExpired(*card.expiry, year, month)) return decline("54", "Expired Card");
  if (amount % 100 == 5) return decline("05", "Do Not Honor");
  if (amount % 100 == 51) return decline("51", "Insufficient Funds");

  std::vector<BatchEntry>* keep = nullptr;
  EntryCounts* counts = nullptr;
  if (type.effect == TransactionEffect::kIntoBatch) {
    keep = &site.open_batch;
    counts = &site.batch_counts;
  }
  if (type.effect == TransactionEffect::kIntoAuthorisations) {
    keep = &site.open_authorisations;
    counts = &site.authorisation_counts;
  }
  if (keep != nullptr && request.Get("allow_duplicates") != "yes" && counts->Holds(type.name, card.number, amount)) {
    return decline("94", "Duplicate Transaction");
  }

  const std::int64_t gate_id = Approve(reply, is_force ? auth_code : std::string());
  if (keep != nullptr) {
    keep->push_back({gate_id, std::string(type.name), amount, card.number, reply.auth_code, record.entry.reference});
    counts->Add(keep->back());
  }
  return Outcome::Approved();
}

std::string Gateway::CloseBatch(std::int32_t site_id, std::optional<int> batch_number) {
  const std::lock_guard lock(mutex_);
  SiteState& site = SiteOf(site_id);
  CloseBatchReply reply;
  reply.batch_number = std::to_string(site.batch_number);
  std::int64_t total = 0;
  for (const BatchEntry& entry : site.open_batch) total += SignedAmount(entry);
  reply.transaction_count = std::to_string(site.open_batch.size());
  reply.total_amount = FormatAmount(total);

  if (batch_number && *batch_number != site.batch_number) {
    reply.outcome = Outcome::Failed("31", "Batch Not Found");
  } else if (site.open_batch.empty()) {
    reply.outcome = Outcome::Failed("30", "No Open Batch");
  } else {
    site.history.push_back({site.batch_number, std::move(site.open_batch), total, std::chrono::system_clock::now()});
    site.open_batch.clear();
    site.batch_counts.Clear();
    site.batch_number = next_batch_number_++;
    site.batch_transactions = 0;
    while (site.history.size() > limits_.closed_batches_kept) DropOldestBatch(site_id, site);
    reply.outcome = Outcome::Approved("Batch Closed");
  }
  return WriteCloseBatchReply(reply);
}

void Gateway::DropOldestBatch(std::int32_t site_id, SiteState& site) {
  const int dropped = site.history.front().batch_number;
  site.history.erase(site.history.begin());
  // The open authorisations are in gate id order, as they were made.
  std::erase_if(journal_, [&](const TransactionRecord& record) {
    return record.site_id == site_id && record.batch_number == dropped &&
           !std::ranges::binary_search(site.open_authorisations, record.entry.gate_id, {}, &BatchEntry::gate_id);
  });
}

}  // namespace kavron::sandbox
