// Splitting a report's answer into records and laying them out in the result grid, on
// a grid in memory.
#include "core/report_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/memory_grid.h"
#include "tests/support/grid_cells.h"

namespace kavron {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Rows = std::vector<std::vector<std::string>>;
using testing::Cells;

// The window as the splitter sees it, with its state in plain fields; the result grid
// as the request leaves it before the call (2 rows, 1 column, 1 fixed row).
class FakeWindow : public ReportHost {
 public:
  MemoryGrid grid;
  bool stop = false;
  int events = 0;
  int amount_column = 0;
  std::vector<std::string> statuses;
  std::vector<std::string> errors;
  // Runs at every processing of pending events with its count (1 for the first).
  std::function<void(int)> on_events;

  Grid& ResultGrid() override { return grid; }
  bool StopRequested() const override { return stop; }
  void ProcessEvents() override {
    ++events;
    if (on_events) on_events(events);
  }
  void ShowErrorAnswer(const std::string& message) override { errors.push_back(message); }
  void ShowStatus(const std::string& caption) override { statuses.push_back(caption); }
  void SetAmountColumn(int column) override { amount_column = column; }
};

const ReportLayout& OpenBatch() { return kReportLayouts[kOpenBatch]; }
const ReportLayout& Search() { return kReportLayouts[kSearchTransactions]; }

std::string OpenBatchReply(const std::string& records) {
  return "<GetOpenBatchResult><OpenBatchReport>" + records + "</OpenBatchReport></GetOpenBatchResult>";
}

// Splits and lays out reply, then finishes the grid; returns the count listed.
int SplitAndFinish(FakeWindow& window, const std::string& reply, const ReportLayout& layout) {
  SplitReportRecords(window, reply, layout);
  return FinishResultGrid(window.grid);
}

// --- Layout

TEST(ReportRecords, HeaderOfTheFirstRecordThenOneRowPerRecord) {
  FakeWindow window;
  const std::string reply = OpenBatchReply(
      "<openbatch><gateid>100001</gateid><transtype>Sale</transtype><approved>Y</approved></openbatch>"
      "<openbatch><gateid>100002</gateid><transtype>Void</transtype><approved>N</approved></openbatch>");
  EXPECT_EQ(SplitAndFinish(window, reply, OpenBatch()), 2);
  EXPECT_EQ(Cells(window.grid),
            (Rows{{"gateid", "transtype", "approved"}, {"100001", "Sale", "Y"}, {"100002", "Void", "N"}}));
  EXPECT_EQ(window.grid.FixedRows(), 1);
  EXPECT_THAT(window.statuses,
              ElementsAre("Calculating Number of Transactions: 1", "Calculating Number of Transactions: 2",
                          "Calculating Number of Transactions: 2 (0% laid out)",
                          "Calculating Number of Transactions: 2 (50% laid out)"));
  EXPECT_THAT(window.errors, IsEmpty());
  // Each column as wide as its widest text plus 4 pixels.
  EXPECT_EQ(window.grid.ColWidth(0), 6 * MemoryGrid::kCharWidth + 4);
  EXPECT_EQ(window.grid.ColWidth(1), 9 * MemoryGrid::kCharWidth + 4);
}

// Values go by position, not by name: the first record's order names the columns.
// Extra fields of a later record are stored beyond the last column, not shown; an empty
// value takes its column and leaves the cell empty.
TEST(ReportRecords, LaterRecordsFillColumnsByPosition) {
  FakeWindow window;
  const std::string reply = OpenBatchReply(
      "<openbatch><gateid>1</gateid><last4></last4></openbatch>"
      "<openbatch><last4>1111</last4><gateid>2</gateid><extra>x</extra></openbatch>"
      "<openbatch><gateid>3</gateid></openbatch>");
  EXPECT_EQ(SplitAndFinish(window, reply, OpenBatch()), 3);
  EXPECT_EQ(Cells(window.grid), (Rows{{"gateid", "last4"}, {"1", ""}, {"1111", "2"}, {"3", ""}}));
  EXPECT_EQ(window.grid.Cell(2, 2), "x");
}

TEST(ReportRecords, AmountsPaddedByReport) {
  struct Case {
    const char* value;
    bool four_decimals;
    const char* shown;
  };
  const Case cases[] = {
      {"12.3400", true, "          12.34"},
      {"12.3400", false, "        12.3400"},
      {"10.00", false, "          10.00"},
      {"5", true, "               "},  // cut to nothing, then padded
      {"", true, "               "},
      {"", false, "               "},
      {"123456789012.3456", true, "123456789012.34"},       // 15 after the cut: no padding
      {"1234567890123.4567", true, "1234567890123.45"},     // longer than 15: not cut to 15
      {"1234567890123.4567", false, "1234567890123.4567"},  // nor padded
      // Valid UTF-8 is cut and padded by characters: a "€" (three bytes) is one.
      {"\xe2\x82\xac"
       "12.3400",
       true,
       "         \xe2\x82\xac"
       "12.34"},
      {"1.2\xe2\x82\xac", true, "             1."},
      {"12,50 \xe2\x82\xac", false, "        12,50 \xe2\x82\xac"},
      {"\xf0\x9f\x92\xb6"
       "1",
       true, "               "},  // two characters, both cut
      // Other text by bytes: Latin-1's currency sign, a sequence cut short.
      {"12.34\xa4", false, "         12.34\xa4"},
      {"12.34\xe2\x82", true, "          12.34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(PaddedAmount(c.value, c.four_decimals), c.shown);
  }
}

// The amount column: its header the field's own name padded, every value padded (an
// empty one too, which then fills its cell), its index noted in AmountColumn.
TEST(ReportRecords, AmountColumnInEveryReport) {
  for (const Report report : {kOpenBatch, kSearchTransactions}) {
    SCOPED_TRACE(report);
    FakeWindow window;
    const ReportLayout& layout = kReportLayouts[report];
    const std::string record_tag(layout.record_end_tag.substr(2, layout.record_end_tag.size() - 3));
    std::string reply(layout.container_start_tag);
    for (const char* amount : {"12.3400", ""}) {
      reply += "<" + record_tag + "><gateid>7</gateid><approved>Y</approved><AmOunt>" + amount + "</AmOunt></" +
               record_tag + ">";
    }
    reply += std::string(layout.container_start_tag).insert(1, "/");
    SplitAndFinish(window, reply, layout);
    EXPECT_EQ(window.amount_column, 2);
    EXPECT_EQ(Cells(window.grid), (Rows{{"gateid", "approved", "         AmOunt"},
                                        {"7", "Y", report == kOpenBatch ? "          12.34" : "        12.3400"},
                                        {"7", "Y", "               "}}));
  }
}

// A record ends at the last complete field; a character left over, or a start tag with
// no close, adds nothing.
TEST(ReportRecords, FieldsEndAtTheLastCompleteOne) {
  FakeWindow window;
  const std::string reply = OpenBatchReply("<openbatch><a>1</a>x</openbatch><openbatch><a>2</a><b></openbatch>");
  EXPECT_EQ(SplitAndFinish(window, reply, OpenBatch()), 2);
  EXPECT_EQ(Cells(window.grid), (Rows{{"a"}, {"1"}, {"2"}}));
}

// --- Answers without records

TEST(ReportRecords, ErrorAnswerIsShownAndNothingLaidOut) {
  FakeWindow window;
  const std::string reply = OpenBatchReply(
      "<openbatch><gateid>1</gateid></openbatch><result>Error</result><responsecode>31</responsecode>"
      "<description>Batch Not Found</description>");
  EXPECT_EQ(SplitAndFinish(window, reply, OpenBatch()), 0);
  EXPECT_THAT(window.errors, ElementsAre("Transaction Error: 31 response: Batch Not Found"));
  EXPECT_THAT(window.statuses, IsEmpty());
  EXPECT_EQ(window.events, 0);
  EXPECT_EQ(Cells(window.grid), (Rows{{""}}));
  EXPECT_EQ(window.grid.FixedRows(), 0);  // one row left: no fixed row
}

TEST(ReportRecords, NoContainerNoRecords) {
  for (const std::string& reply :
       {std::string("<Batches><BatchRecord><a>1</a></BatchRecord>"),  // never closed
        std::string("<OpenBatch><openbatch><a>1</a></openbatch></OpenBatch>"), std::string("")}) {
    SCOPED_TRACE(reply);
    FakeWindow window;
    EXPECT_EQ(SplitAndFinish(window, reply, kReportLayouts[kBatchHistory]), 0);
    EXPECT_THAT(window.statuses, IsEmpty());
    EXPECT_EQ(window.events, 1);  // the one search that found no record
  }
}

TEST(ReportRecords, EmptyReportListsNothing) {
  FakeWindow window;
  EXPECT_EQ(SplitAndFinish(window, "<Transactions></Transactions>", Search()), 0);
  EXPECT_EQ(window.grid.RowCount(), 1);
  EXPECT_EQ(window.grid.ColCount(), 1);
}

// --- Events and Terminate

// Events run before each record is looked for (once more for the search that ends the
// list) and before each record and each field is laid out; the share laid out is shown
// before the events of its record, so that they paint it.
TEST(ReportRecords, EventsRunBeforeEachRecordAndEachField) {
  FakeWindow window;
  std::vector<std::string> seen;  // the grid's state at each event
  window.on_events = [&](int) {
    seen.push_back(std::to_string(window.statuses.size()) + "/" + window.grid.Cell(0, 0) + window.grid.Cell(1, 0) +
                   "/" + std::to_string(window.grid.RowCount()));
  };
  SplitAndFinish(window,
                 OpenBatchReply("<openbatch><a>1</a><b>2</b></openbatch><openbatch><a>3</a><b>4</b></openbatch>"),
                 OpenBatch());
  EXPECT_THAT(seen, ElementsAre("0//2", "1//2", "2//2",          // splitting: before each search for a record
                                "3//2", "3//2", "3/a/2",         // 0% laid out; the first record, its two fields
                                "4/ab/3", "4/ab/3", "4/ab/3"));  // 50%
}

// Terminate while splitting: the records found so far are laid out only as far as the
// first field of the first record, and the grid ends empty.
TEST(ReportRecords, TerminateWhileSplitting) {
  FakeWindow window;
  window.on_events = [&](int event) { window.stop = window.stop || event == 3; };
  std::string records;
  for (int i = 0; i < 10; ++i) records += "<openbatch><a>" + std::to_string(i) + "</a><b>x</b></openbatch>";
  SplitReportRecords(window, OpenBatchReply(records), OpenBatch());
  EXPECT_EQ(window.statuses.size(), 3u);  // the search under way when Terminate came still counts
  EXPECT_EQ(Cells(window.grid), (Rows{{"a", ""}, {"0", ""}}));
  EXPECT_EQ(FinishResultGrid(window.grid), 0);
  EXPECT_EQ(Cells(window.grid), (Rows{{"a"}}));
}

// Terminate while laying out: the rows completed stay, the unfinished one goes.
TEST(ReportRecords, TerminateWhileLayingOut) {
  FakeWindow window;
  std::string records;
  for (int i = 0; i < 5; ++i) {
    records += "<openbatch><a>" + std::to_string(i) + "</a><b>" + std::to_string(i) + "</b></openbatch>";
  }
  // 6 searches, then record 1 and its fields (3 events), record 2 and its fields, record 3
  // and its first field: stop there.
  window.on_events = [&](int event) { window.stop = window.stop || event == 6 + 3 + 3 + 2; };
  SplitReportRecords(window, OpenBatchReply(records), OpenBatch());
  EXPECT_EQ(FinishResultGrid(window.grid), 2);
  EXPECT_EQ(Cells(window.grid), (Rows{{"a", "b"}, {"0", "0"}, {"1", "1"}}));
  // The share of the record under way when Terminate came is the last one shown.
  EXPECT_EQ(window.statuses.back(), "Calculating Number of Transactions: 5 (40% laid out)");
}

// --- The share laid out

// While laying out, the status line keeps the split's count and adds the whole
// percentage of the records laid out before the one in hand, shown each time it
// changes: every record of a small report, at most 100 times for a large one.
TEST(ReportRecords, LayingOutShowsTheShareLaidOutWhenItsPercentageChanges) {
  struct Case {
    int records;
    std::vector<std::string> shares;  // the laid-out captions' percentages, in order
  };
  std::vector<std::string> every_percent;
  for (int p = 0; p < 100; ++p) every_percent.push_back(std::to_string(p));
  const Case cases[] = {
      {1, {"0"}},
      {3, {"0", "33", "66"}},
      {8, {"0", "12", "25", "37", "50", "62", "75", "87"}},
      {250, every_percent},  // 2 or 3 records a percent
      {1000, every_percent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    FakeWindow window;
    std::string records;
    for (int i = 0; i < c.records; ++i) records += "<openbatch><a>" + std::to_string(i) + "</a></openbatch>";
    EXPECT_EQ(SplitAndFinish(window, OpenBatchReply(records), OpenBatch()), c.records);
    const std::string count = "Calculating Number of Transactions: " + std::to_string(c.records);
    ASSERT_EQ(window.statuses.size(), static_cast<std::size_t>(c.records) + c.shares.size());
    EXPECT_EQ(window.statuses[static_cast<std::size_t>(c.records) - 1], count) << "the split's last count";
    std::vector<std::string> laid_out(window.statuses.begin() + c.records, window.statuses.end());
    std::vector<std::string> expected;
    for (const std::string& share : c.shares) expected.push_back(count + " (" + share + "% laid out)");
    EXPECT_EQ(laid_out, expected);
  }
}

}  // namespace
}  // namespace kavron
