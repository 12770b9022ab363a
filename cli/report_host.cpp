#include "cli/report_host.h"

#include <algorithm>

#include "cli/grid_output.h"
#include "core/report_records.h"
#include "platform/error.h"

namespace kavron::cli {

namespace {

// A text that is neither an error answer nor the report asked for: a SOAP fault on the
// raw path, a page of an HTTP server. The window shows "No data found" and no message.
constexpr const char* kNoReport = "The reply holds no report of the gateway";
constexpr const char* kNoDataFound = "No data found";
constexpr const char* kErrorMarker = ">Error<";

}  // namespace

CliReportHost::CliReportHost(Console& console, bool log_result_xml)
    : log_result_xml_(log_result_xml), progress_(console, "records found") {
  // As a request leaves the grid before the call: 2 rows by 1 column, 1 fixed row.
  grid_.SetFixedRows(1);
}

void CliReportHost::ProcessEvents() {
  if (laying_out_) {
    progress_.Update(grid_.RowCount() - 2, found_, "");
  } else {
    progress_.Update(found_, 0, "");
  }
}

void CliReportHost::ShowErrorAnswer(const std::string& message) {
  ++error_answers_;
  messages_.push_back(message);
}

void CliReportHost::SetAmountColumn(int column) {
  if (std::ranges::find(amount_columns_, column) == amount_columns_.end()) amount_columns_.push_back(column);
}

void CliReportHost::ShowStatus(const std::string& caption) {
  if (laying_out_) return;  // the share laid out, which the progress line shows
  // The layout's first caption (0% of the records found) ends the split; until then
  // each caption counts one record found.
  if (caption == LayingOutCaption(static_cast<std::size_t>(found_), 0)) {
    laying_out_ = true;
    progress_.NextStage("records laid out");
    return;
  }
  ++found_;
}

void CliReportHost::HandleReport(const ReportLayout& layout, const std::function<std::string()>& work) {
  try {
    const std::string reply = work();
    if (reply.find(kErrorMarker) == std::string::npos && !HoldsReport(reply, layout)) {
      ++failures_;
      messages_.emplace_back(kNoReport);
    }
  } catch (const Error& error) {
    ++failures_;
    messages_.emplace_back(error.what());
  }
  if (laying_out_) progress_.Update(grid_.RowCount() - 2, found_, "");  // the last record's row is whole now
  progress_.Finish();
  listed_ = FinishResultGrid(grid_);
}

CommandResult CliReportHost::Result() {
  CommandResult result;
  if (grid_.RowCount() > 1) {
    result.shown.grid = std::move(grid_);
    result.shown.padded_columns = amount_columns_;
  } else {
    result.shown.status = kNoDataFound;
  }
  result.shown.counts = {{"transactions", "Transactions", listed_}};
  result.shown.messages = messages_;
  result.shown.answered = failures_ == 0 && error_answers_ == 0;
  result.log = log_.Lines();
  result.exit_code = failures_ > 0 ? kExchangeFailed : error_answers_ > 0 ? kErrorAnswer : kAllApproved;
  return result;
}

}  // namespace kavron::cli
