#pragma once

#include <array>
#include <string_view>

// The reports the Reports tab offers and the lists of its search criteria.
namespace kavron {

// The reports, by their index in the "Report Request" group (and in the reports
// service's tables of envelopes and actions).
enum Report {
  kOpenBatch,
  kBatchHistory,
  kClosedBatchTransactions,
  kOpenAuths,
  kTransactionDetails,
  kSearchTransactions
};
inline constexpr std::array<std::string_view, 6> kReportNames = {
    "Open Batch", "Batch History",       "Closed Batch Transactions",
    "Open Auths", "Transaction Details", "Search Transactions"};

// The field names a search criterion offers, in list order; a name typed by hand is
// used as typed.
inline constexpr std::array<std::string_view, 14> kSearchFields = {
    "cardnumber", "amount", "cardid", "server", "clienttransref", "firstname", "lastname",
    "city",       "state",  "zip",    "email",  "cardpart",       "clientid",  "siteid"};

// The transaction type filter of a search, in list order; "ALL" (exactly) filters
// nothing.
inline constexpr std::string_view kAllTransactionTypes = "ALL";
inline constexpr std::array<std::string_view, 14> kTransactionTypeFilter = {
    kAllTransactionTypes, "AUTH",       "SALE",    "FORCE",   "CREDIT", "VOID",    "CHECKVER", "ADD",
    "ACTIVATE",           "DEACTIVATE", "BALANCE", "REPLACE", "REDEM",  "REVERSAL"};

}  // namespace kavron
