#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/report_list.h"
#include "grid/grid.h"

namespace kavron {

// What splitting a report's answer and laying it out in the result grid read and
// change of the window. Every accessor reads the window's state at the moment it is
// called: Terminate, pressed while events run, is seen at the next step.
class ReportHost {
 public:
  virtual ~ReportHost() = default;

  virtual Grid& ResultGrid() = 0;
  // Set by Terminate.
  virtual bool StopRequested() const = 0;
  // Lets pending window events run.
  virtual void ProcessEvents() = 0;
  // A modal message box with the error icon and a single OK button.
  virtual void ShowErrorAnswer(const std::string& message) = 0;
  // The result panel's caption, the report's status line while the grid is hidden.
  virtual void ShowStatus(const std::string& caption) = 0;
  // AmountColumn: the column that shows the records' amounts.
  virtual void SetAmountColumn(int column) = 0;
};

// SplitReportRecords: shows the gateway's error answer when reply holds one (nothing is
// laid out then); otherwise cuts the text between the layout's container start tag and
// its close tag into records at each record end tag, letting events run before each
// record and counting them in the status line ("Calculating Number of Transactions:
// <count>"), until the last record or a stop; then lays the records found out
// (FillResultGrid), also after a stop. reply must outlive the call. Linear in the length
// of reply.
void SplitReportRecords(ReportHost& host, std::string_view reply, const ReportLayout& layout);

// Whether reply holds the container of layout: its start tag and, after it, its close tag.
bool HoldsReport(std::string_view reply, const ReportLayout& layout);

// FillResultGrid: lays records out in the result grid, which starts with 2 rows and 1
// column: the first record's field names as the header row, each record's values by
// position in a row of its own (a row is added after each whole record), a column added
// per field of the first record. Events run before each record and each field; a stop
// ends the work after the field in hand, leaving the unfinished record in the last row.
// Amounts are padded (PaddedAmount) and their column noted. Before a record, unless a
// stop was asked, the status line shows the records laid out so far as a whole
// percentage of all (LayingOutCaption) whenever that percentage has changed.
void FillResultGrid(ReportHost& host, std::span<const std::string_view> records, const ReportLayout& layout);

// The status line while the records are laid out: the count of the split with the
// share laid out, "Calculating Number of Transactions: 2000 (37% laid out)".
std::string LayingOutCaption(std::size_t records, int percent);

// An amount value as the result grid shows it: with four_decimals less its last two
// characters, then padded on the left with spaces to 15 characters (a longer value is
// neither padded nor cut). Characters are counted as UTF-8 where value is valid UTF-8,
// as bytes where it is not, so that no character is ever split.
std::string PaddedAmount(std::string_view value, bool four_decimals);

// The text padded on the left with spaces to 15 characters (counted as PaddedAmount
// counts them): an amount column's header.
std::string PaddedToAmountWidth(std::string_view text);

// The finishing of a report in the grid: the row and the column kept free for the next
// record and field taken away (each count never below 1; a single row is no fixed row),
// every column fitted (FitGridColumn). Returns the number of records listed: the rows
// below the header, 0 when only one row is left.
int FinishResultGrid(Grid& grid);

}  // namespace kavron
