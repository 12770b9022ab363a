/*
 * Settles what became of a request that got no answer by searching the gateway's reports for it.
 * SearchInDoubt builds a date range and search document, sends them through the session's gateway,
 * and has the reply laid out in a private in-memory grid instead of the operator's. Rows whose
 * gate id is already known are dropped, and the number left decides the outcome. The finding
 * starts as kUnknown, so each early return only has to fill in a reason.
 */
#include "batch/in_doubt_search.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <vector>

#include "core/gateway_client.h"
#include "core/report_list.h"
#include "core/report_records.h"
#include "core/search_document.h"
#include "grid/memory_grid.h"
#include "platform/text.h"
#include "services/report_operations.h"

namespace kavron {
namespace {

constexpr std::int64_t kDayMilliseconds = 86'400'000;

// The search's answer laid out in memory; an error answer noted, not shown.
class SearchHost final : public ReportHost {
 public:
  // A grid of its own keeps the search's rows out of the session's response grid.
  MemoryGrid grid;
  std::string error_answer;

  Grid& ResultGrid() override { return grid; }
  bool StopRequested() const override { return false; }
  void ProcessEvents() override {}
  // Kept for SearchInDoubt, which turns it into the finding's reason.
  void ShowErrorAnswer(const std::string& message) override { error_answer = message; }
  void ShowStatus(const std::string& /*caption*/) override {}
  void SetAmountColumn(int /*column*/) override {}
};

// The local day of a time in milliseconds since the epoch, as the date pickers hold it.
xml::LocalDateTime LocalDay(std::int64_t unix_milliseconds) {
  const std::time_t seconds = static_cast<std::time_t>(unix_milliseconds / 1000);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  // std::tm counts years from 1900 and months from 0, so March 2031 arrives as 131 and 2.
  return PickerValueOn(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string SearchFor(const TransactionInputs& record, const LineRecord& journal) {
  std::vector<std::string> criteria = {SearchCriterion("cardnumber", SearchValue(record.card_number))};
  if (!record.amount.empty()) criteria.push_back(SearchCriterion("amount", SearchValue(record.amount)));
  if (!journal.site.empty()) criteria.push_back(SearchCriterion("siteid", SearchValue(journal.site)));
  std::string type = record.transaction_type;
  // Only ASCII letters are raised, whatever the locale, so "sale" is looked up as "SALE".
  std::ranges::transform(type, type.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
  const bool offered = std::ranges::find(kTransactionTypeFilter, type) != kTransactionTypeFilter.end();
  // A type the filter lacks widens the search to all types; sending it as it stands is avoided.
  return SearchDocument(criteria, offered ? type : kAllTransactionTypes);
}

}  // namespace

InDoubtFinding SearchInDoubt(BatchSession& session, const TransactionInputs& record, const LineRecord& journal,
                             const std::unordered_set<std::string>& gate_ids) {
  InDoubtFinding finding;
  ReportAccess access = session.Reports();
  const std::int64_t now = JournalTimeValue(JournalTimeNow()).value_or(0);
  // A journal time that does not parse counts as now, which leaves a range of yesterday to
  // tomorrow.
  const std::int64_t sent = JournalTimeValue(journal.time).value_or(now);
  // The earlier of the two times is used because a clock set back since the send would otherwise
  // put the start too late. A record sent on 5 March and searched on 7 March gives 4 to 8 March.
  access.inputs.start_date = LocalDay(std::min(sent, now) - kDayMilliseconds);
  access.inputs.end_date = LocalDay(now + kDayMilliseconds);
  access.inputs.max_records = "0";
  access.inputs.record_count_only = false;
  access.inputs.search_document = SearchFor(record, journal);

  const services::SoapOperation& operation = services::kSearchTransactions;
  const ReportLayout& layout = kReportLayouts.at(kSearchTransactions);
  SearchHost host;
  std::string reply;
  try {
    reply = session.Gateway().Call(operation, ReportValues(operation, access.inputs), access.options,
                                   session.TransactionHost().log());
    // Splitting stays inside the try, so a reply that cannot be taken apart ends as kUnknown just
    // as a failed call does.
    SplitReportRecords(host, reply, layout);
  } catch (const std::exception& error) {
    finding.reason = "the reports service could not be asked (" + std::string(error.what()) + ")";
    return finding;
  }
  if (!host.error_answer.empty()) {
    finding.reason = "the reports service answered with an error (" + host.error_answer + ")";
    return finding;
  }
  // Without this check a reply with no report would leave the grid without rows and pass for
  // kNotFound, a claim that the record never arrived.
  if (!HoldsReport(reply, layout)) {
    finding.reason = "the reports service's reply holds no report";
    return finding;
  }
  FinishResultGrid(host.grid);
  const Grid& grid = host.grid;
  std::vector<std::string> unclaimed;
  // Row 0 holds the column titles, so a grid of one row lists no transaction.
  if (grid.RowCount() > 1) {
    int gate_column = -1;
    for (int col = 0; col < grid.ColCount(); ++col) {
      if (grid.Cell(col, 0) == "gateid") gate_column = col;
    }
    if (gate_column < 0) {
      finding.reason = "the reports service's report names no gate id";
      return finding;
    }
    for (int row = 1; row < grid.RowCount(); ++row) {
      // Cell takes the column first, then the row.
      std::string gate_id = text::Trim(grid.Cell(gate_column, row));
      if (!gate_ids.contains(gate_id)) unclaimed.push_back(std::move(gate_id));
    }
  }
  if (unclaimed.empty()) {
    finding.outcome = InDoubtFinding::Outcome::kNotFound;
  } else if (unclaimed.size() == 1) {
    finding.outcome = InDoubtFinding::Outcome::kFound;
    finding.gate_id = unclaimed.front();
  } else {
    // Two candidates cannot be told apart, so the outcome stays kUnknown and the operator gets the
    // ids, for example "101, 102".
    std::string listed;
    for (const std::string& gate_id : unclaimed) listed += (listed.empty() ? "" : ", ") + gate_id;
    finding.reason = "the reports service lists " + std::to_string(unclaimed.size()) +
                     " transactions of this card and amount that no other line accounts for (gate ids " + listed + ")";
  }
  return finding;
}

}  // namespace kavron
