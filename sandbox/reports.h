#pragma once

#include <cstdint>
#include <string>

#include "sandbox/gateway.h"
#include "sandbox/report_dates.h"
#include "sandbox/report_document.h"
#include "sandbox/search_criteria.h"

// The six reports over the gateway's state, as report documents. Records list their
// transactions in gate id order; a record's first field is its gate id (its batch id in
// the batch history). A function that throws ReportInputError is answered with an error
// document in its report's layout.
namespace kavron::sandbox {

inline constexpr ReportLayout kOpenBatchLayout{"OpenBatchReport", "openbatch"};
inline constexpr ReportLayout kBatchesLayout{"Batches", "BatchRecord"};  // batch history, closed batch
inline constexpr ReportLayout kOpenAuthsLayout{"Openauth_Report", "Openauth"};
inline constexpr ReportLayout kTransactionsLayout{"Transactions", "Transaction"};  // details, search

// Both days included.
struct DateRange {
  ReportDay first;
  ReportDay last;
};

// The transactions of the site's open batch: the approved ones still in it (voided ones
// have left it) and the declined ones.
std::string OpenBatchReport(const GatewayState& state, std::int32_t site_id);

// The site's closed batches whose closing day lies in dates.
std::string BatchHistoryReport(const GatewayState& state, std::int32_t site_id, const DateRange& dates);

// The transactions of the site's closed batch batch_id, as OpenBatchReport lists them.
// Throws ReportInputError "31" "Batch Not Found" when the site has closed no such batch.
std::string ClosedBatchReport(const GatewayState& state, std::int32_t site_id, std::int32_t batch_id);

// The site's authorisations made on a day of dates that are still open (approved, not
// yet forced or reversed) or were declined.
std::string OpenAuthsReport(const GatewayState& state, std::int32_t site_id, const DateRange& dates);

// The one transaction with gateway_id, of any site. Throws ReportInputError "20"
// "Invalid Gate ID" for an id below 1, "25" "Transaction Not Found" for an unknown one.
std::string TransactionDetailsReport(const GatewayState& state, std::int32_t gateway_id);

struct SearchQuery {
  bool record_count_only = false;  // one record with the number of matches, "recordcount"
  std::int32_t max_records = 0;    // at most this many records; 0 for all
  DateRange dates;
  SearchCriteria criteria;
};

// The transactions of every site made on a day of the query's dates that meet its
// criteria, oldest first. Throws ReportInputError "42" "Invalid Max Records" for a
// negative max_records.
std::string SearchReport(const GatewayState& state, const SearchQuery& query);

}  // namespace kavron::sandbox
