#pragma once

#include <array>
#include <initializer_list>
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

// The items of the result grid's popup menu, by index.
enum PopupItem { kVoidItem, kCreditItem, kForceItem, kReversalItem, kGetClosedBatchTransactionsItem };
inline constexpr int kPopupItemCount = 5;

// A set of popup items: bit i stands for item i.
using PopupItems = unsigned;
constexpr PopupItems Offer(std::initializer_list<PopupItem> items) {
  PopupItems set = 0;
  for (const PopupItem item : items) set |= 1u << item;
  return set;
}
constexpr bool Offers(PopupItems set, int item) { return (set >> item & 1u) != 0; }

// How a report's answer is read and what the operator can do with its rows.
struct ReportLayout {
  std::string_view container_start_tag;  // the records lie between it and its close tag
  std::string_view record_end_tag;       // ends each record; less its "/", it starts one
  // The gateway writes the amount with four decimals, of which the grid shows two.
  bool amount_has_four_decimals;
  // The popup menu's items offered on its rows; none: the grid has no popup menu.
  PopupItems popup_items;
  // Selecting it drops a report override still pending; the lists that the drill-down
  // starts from, or that it produces, keep it.
  bool clears_report_override;
};

// The layouts by report.
inline constexpr std::array<ReportLayout, 6> kReportLayouts = {{
    {"<OpenBatchReport>", "</openbatch>", true, Offer({kVoidItem}), true},
    {"<Batches>", "</BatchRecord>", true, Offer({kGetClosedBatchTransactionsItem}), false},
    {"<Batches>", "</BatchRecord>", true, Offer({}), false},
    {"<Openauth_Report>", "</Openauth>", true, Offer({kForceItem, kReversalItem}), true},
    {"<Transactions>", "</Transaction>", true, Offer({}), false},
    {"<Transactions>", "</Transaction>", false, Offer({kCreditItem, kForceItem, kReversalItem}), true},
}};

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
