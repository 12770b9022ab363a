// A report's answer split and laid out in the in-memory result grid, as the Request
// button does, then finished: for the report chosen by the input, with Terminate
// pressed at a pump the input names (or never). Properties: an error answer is shown
// and nothing is laid out; otherwise the status line counts the records one by one,
// then keeps the count while it shows the share laid out, a percentage that only
// rises, from 0 and below 100; a run that is not stopped lists every record found, a row for each; a stop while
// splitting lists nothing; a stop while laying out lists no more than was found; the
// grid keeps at least one row and one column, and the count is its rows below the header;
// a reply that is valid UTF-8 gives cells that are (an amount cut never splits a character).
//
// Input: one byte choosing the report (its value modulo 6), one byte naming the pump at
// which Terminate comes (0: never), then the reply text.
#include <string>
#include <vector>

#include "core/report_records.h"
#include "fuzz/fuzz_support.h"
#include "grid/memory_grid.h"
#include "platform/utf8_text.h"

namespace {

using kavron::fuzz::Require;

// The window as the splitter sees it; the grid as the request leaves it before the call.
class Window : public kavron::ReportHost {
 public:
  explicit Window(int stop_at) : stop_at_(stop_at) {}

  kavron::Grid& ResultGrid() override { return grid; }
  bool StopRequested() const override { return stopped; }
  // Splitting lets events run before each search for a record and counts each record
  // found: a pump is the splitter's while the one before it was followed by a count and
  // no share laid out has been shown.
  void ProcessEvents() override {
    ++events;
    const bool splitting = shares == 0 && (events == 1 || statuses > statuses_at_last_pump_);
    statuses_at_last_pump_ = statuses;
    if (events == stop_at_) {
      stopped = true;
      stopped_while_splitting = splitting;
    }
  }
  void ShowErrorAnswer(const std::string&) override { ++error_answers; }
  void ShowStatus(const std::string& caption) override {
    const std::string counting = "Calculating Number of Transactions: ";
    if (caption == counting + std::to_string(statuses + 1)) {
      Require(shares == 0, "the records are counted before they are laid out", caption);
      ++statuses;
      return;
    }
    const std::string laying_out = counting + std::to_string(statuses) + " (";
    const std::string end = "% laid out)";
    Require(
        caption.starts_with(laying_out) && caption.ends_with(end) && caption.size() > laying_out.size() + end.size(),
        "the status line counts the records one by one, then shows the share laid out", caption);
    const std::string digits = caption.substr(laying_out.size(), caption.size() - laying_out.size() - end.size());
    Require(digits.find_first_not_of("0123456789") == std::string::npos, "the share is a whole number", caption);
    const int percent = std::stoi(digits);
    Require(shares == 0 ? percent == 0 : percent > last_percent_, "the share starts at 0 and rises", caption);
    Require(percent < 100, "the share stays below 100", caption);
    last_percent_ = percent;
    ++shares;
  }
  void SetAmountColumn(int column) override { Require(column >= 0, "the amount column is a column"); }

  kavron::MemoryGrid grid;
  int events = 0;
  int statuses = 0;  // the counts of the split
  int shares = 0;    // the shares laid out shown
  int error_answers = 0;
  bool stopped = false;
  bool stopped_while_splitting = false;

 private:
  int stop_at_;
  int statuses_at_last_pump_ = 0;
  int last_percent_ = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const kavron::ReportLayout& layout = kavron::kReportLayouts[data[0] % kavron::kReportLayouts.size()];
  const int stop_at = data[1];
  const std::string reply(kavron::fuzz::AsText(data + 2, size - 2));

  Window window(stop_at);
  window.grid.SetFixedRows(1);
  kavron::SplitReportRecords(window, reply, layout);
  const bool error_answer = reply.find(">Error<") != std::string::npos;
  Require(window.error_answers == (error_answer ? 1 : 0), "an error answer is shown, once");
  if (error_answer) {
    Require(window.events == 0 && window.statuses == 0, "an error answer is not split");
    Require(window.grid.RowCount() == 2 && window.grid.ColCount() == 1, "an error answer lays nothing out");
  }
  // A row for each whole record, and one to spare.
  const int rows_laid_out = window.grid.RowCount() - 2;

  const int listed = kavron::FinishResultGrid(window.grid);
  const kavron::Grid& grid = window.grid;
  Require(grid.RowCount() >= 1 && grid.ColCount() >= 1, "at least one row and one column");
  Require(listed == (grid.RowCount() > 1 ? grid.RowCount() - 1 : 0), "the count is the rows below the header");
  if (!window.stopped) {
    Require(listed == window.statuses, "every record found is listed", std::to_string(listed));
    Require(rows_laid_out == window.statuses, "a row for each record");
  } else if (window.stopped_while_splitting) {
    Require(listed == 0, "a stop while splitting lists nothing");
  } else {
    Require(listed <= window.statuses, "a stop while laying out lists no more than was found");
  }
  if (kavron::text::IsUtf8(reply)) {
    const kavron::GridCells& cells = window.grid.Cells();
    for (int row = 0; row < cells.RowsWritten(); ++row) {
      for (const kavron::GridCells::Entry& cell : cells.RowCells(row)) {
        Require(kavron::text::IsUtf8(cell.text), "a UTF-8 reply gives UTF-8 cells", cell.text);
      }
    }
  }
  return 0;
}
