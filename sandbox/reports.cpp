/*
 * Builds the reports by reading GatewayState and feeding a ReportWriter, without changing the
 * state. Transaction reports draw their records from the journal; for batches and authorisations,
 * the site's own lists decide which approved records still belong. The open and closed batch
 * reports share WriteBatchTransactions, and details and search share WriteTransaction. Bad input
 * leaves as ReportInputError, carrying the response code for the error document.
 */
#include "sandbox/reports.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "sandbox/amount.h"
#include "sandbox/card_rules.h"

namespace kavron::sandbox {

namespace {

// A set, because the callers test membership while walking the whole journal.
std::unordered_set<std::int64_t> GateIds(const std::vector<BatchEntry>& entries) {
  std::unordered_set<std::int64_t> ids;
  for (const BatchEntry& entry : entries) ids.insert(entry.gate_id);
  return ids;
}

std::string_view ApprovalFlag(const TransactionRecord& record) { return record.approved ? "Y" : "N"; }

// gateid, transtype, transdate, cardtype, last4: the first five fields of every
// transaction record.
void WriteIdentity(ReportWriter& writer, const TransactionRecord& record) {
  writer.Field("gateid", std::to_string(record.entry.gate_id));
  writer.Field("transtype", record.entry.transtype);
  writer.Field("transdate", FormatXmlDateTime(record.made_at));
  writer.Field("cardtype", CardType(record.entry.card_number));
  writer.Field("last4", Last4(record.entry.card_number));
}

// The batch of a transaction that joins one; "" for the others.
std::string BatchIdOf(const TransactionRecord& record) {
  // The callers write the field even when this is empty, so the fields after it keep their
  // positions.
  return record.effect == TransactionEffect::kIntoBatch ? std::to_string(record.batch_number) : std::string();
}

// An open or closed batch's transaction: the approval flag is the seventh field.
void WriteBatchTransaction(ReportWriter& writer, const TransactionRecord& record) {
  writer.BeginRecord();
  WriteIdentity(writer, record);
  writer.Field("amount", FormatAmountFourDecimals(record.entry.amount_cents));
  writer.Field("approved", ApprovalFlag(record));
  writer.Field("authcode", record.entry.auth_code);
  writer.Field("responsecode", record.response_code);
  writer.Field("clienttransref", record.entry.reference);
  writer.Field("batchid", BatchIdOf(record));
  writer.EndRecord();
}

// The batch's transactions: approved ones that batch holds, and declined ones.
std::string WriteBatchTransactions(const GatewayState& state, std::int32_t site_id, int batch_number,
                                   const std::vector<BatchEntry>& entries, ReportLayout layout) {
  const std::unordered_set<std::int64_t> held = GateIds(entries);
  ReportWriter writer(layout);
  for (const TransactionRecord& record : state.journal) {
    // The journal still has the record of a voided transaction, so an approved one must also be
    // among the batch's entries. With 10 approved, 11 declined and 12 approved but voided, the
    // report lists 10 and 11. Declined records are matched by batch number alone.
    if (record.site_id == site_id && record.effect == TransactionEffect::kIntoBatch &&
        record.batch_number == batch_number && (!record.approved || held.contains(record.entry.gate_id))) {
      WriteBatchTransaction(writer, record);
    }
  }
  return writer.Finish();
}

// A transaction as details and searches show it: the approval flag is the sixth field.
void WriteTransaction(ReportWriter& writer, const TransactionRecord& record, std::string_view amount) {
  writer.BeginRecord();
  WriteIdentity(writer, record);
  writer.Field("approved", ApprovalFlag(record));
  writer.Field("amount", amount);
  writer.Field("authcode", record.entry.auth_code);
  writer.Field("responsecode", record.response_code);
  writer.Field("description", record.description);
  writer.Field("clienttransref", record.entry.reference);
  writer.Field("firstname", record.holder.first_name);
  writer.Field("lastname", record.holder.last_name);
  writer.Field("city", record.holder.city);
  writer.Field("state", record.holder.state);
  writer.Field("zip", record.holder.zip);
  writer.Field("email", record.holder.email);
  writer.Field("server", record.server);
  writer.Field("batchid", BatchIdOf(record));
  writer.Field("siteid", std::to_string(record.site_id));
  writer.Field("clientid", std::to_string(record.client_id));
  writer.EndRecord();
}

}  // namespace

std::string OpenBatchReport(const GatewayState& state, std::int32_t site_id) {
  const SiteState& site = state.Site(site_id);
  // The site's current batch number and its open entries must go together: the number selects the
  // journal records, the entries filter the approved ones.
  return WriteBatchTransactions(state, site_id, site.batch_number, site.open_batch, kOpenBatchLayout);
}

std::string BatchHistoryReport(const GatewayState& state, std::int32_t site_id, const DateRange& dates) {
  ReportWriter writer(kBatchesLayout);
  for (const ClosedBatch& batch : state.Site(site_id).history) {
    // The closing time decides, so a batch closed within the range is listed even if its
    // transactions were made before it.
    if (!WithinDays(batch.closed_at, dates.first, dates.last)) continue;
    writer.BeginRecord();
    writer.Field("batchid", std::to_string(batch.batch_number));
    writer.Field("closedate", FormatXmlDateTime(batch.closed_at));
    // The count and the total come from the closed batch itself, not from the journal.
    writer.Field("transactioncount", std::to_string(batch.entries.size()));
    writer.Field("amount", FormatAmountFourDecimals(batch.total_cents));
    writer.EndRecord();
  }
  return writer.Finish();
}

std::string ClosedBatchReport(const GatewayState& state, std::int32_t site_id, std::int32_t batch_id) {
  const std::vector<ClosedBatch>& history = state.Site(site_id).history;
  // Only closed batches are searched, so the number of the batch that is still open is answered
  // with "31" as well.
  const auto batch = std::ranges::find(history, batch_id, &ClosedBatch::batch_number);
  if (batch == history.end()) throw ReportInputError("31", "Batch Not Found");
  return WriteBatchTransactions(state, site_id, batch_id, batch->entries, kBatchesLayout);
}

std::string OpenAuthsReport(const GatewayState& state, std::int32_t site_id, const DateRange& dates) {
  const std::unordered_set<std::int64_t> open = GateIds(state.Site(site_id).open_authorisations);
  ReportWriter writer(kOpenAuthsLayout);
  for (const TransactionRecord& record : state.journal) {
    if (record.site_id != site_id || record.effect != TransactionEffect::kIntoAuthorisations) continue;
    // An approved authorisation that has left the site's open list is skipped; a declined one is
    // kept without this test. If 7 was approved and later forced and 8 was declined, only 8 is
    // listed.
    if (record.approved && !open.contains(record.entry.gate_id)) continue;
    // The date tested is that of the authorisation itself, in the offsets of the bounds.
    if (!WithinDays(record.made_at, dates.first, dates.last)) continue;
    writer.BeginRecord();
    WriteIdentity(writer, record);
    writer.Field("approved", ApprovalFlag(record));
    writer.Field("amount", FormatAmountFourDecimals(record.entry.amount_cents));
    writer.Field("authcode", record.entry.auth_code);
    writer.Field("responsecode", record.response_code);
    writer.Field("clienttransref", record.entry.reference);
    writer.EndRecord();
  }
  return writer.Finish();
}

std::string TransactionDetailsReport(const GatewayState& state, std::int32_t gateway_id) {
  // Tested before the lookup, so that 0 or a negative id is answered with "20" and not with "25".
  if (gateway_id < 1) throw ReportInputError("20", "Invalid Gate ID");
  const TransactionRecord* record = state.Transaction(gateway_id);
  if (record == nullptr) throw ReportInputError("25", "Transaction Not Found");
  ReportWriter writer(kTransactionsLayout);
  // The record belongs to the state; its values are copied into the document here, so nothing
  // returned points back into the state.
  WriteTransaction(writer, *record, FormatAmountFourDecimals(record->entry.amount_cents));
  return writer.Finish();
}

std::string SearchReport(const GatewayState& state, const SearchQuery& query) {
  // Refused also when only the count is wanted. Below, this keeps a negative limit from becoming a
  // huge one in the cast to std::size_t.
  if (query.max_records < 0) throw ReportInputError("42", "Invalid Max Records");
  ReportWriter writer(kTransactionsLayout);
  std::size_t matches = 0;
  for (const TransactionRecord& record : state.journal) {
    if (!WithinDays(record.made_at, query.dates.first, query.dates.last) || !query.criteria.Matches(record)) continue;
    ++matches;
    // Counting skips the limit below as well as the writing: with five matches and max_records 2,
    // the count is 5, while a full search writes two records.
    if (query.record_count_only) continue;
    // The client pads a search's amount without cutting it: two decimals, so that the
    // amount it sends back with a credit is one the gateway takes.
    WriteTransaction(writer, record, FormatAmount(record.entry.amount_cents));
    // The test follows the write, so the loop ends with exactly max_records records; 0 never stops
    // it.
    if (query.max_records > 0 && matches == static_cast<std::size_t>(query.max_records)) break;
  }
  // A count of zero is still written as a record, whereas a full search without matches gives an
  // empty container.
  if (query.record_count_only) {
    writer.BeginRecord();
    writer.Field("recordcount", std::to_string(matches));
    writer.EndRecord();
  }
  return writer.Finish();
}

}  // namespace kavron::sandbox
