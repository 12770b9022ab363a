/*
 * Pins down how ParseReply turns a gateway reply into grid rows, accepted and declined counts, log
 * lines and error boxes. Each test feeds text to a recording host and reads back what was
 * recorded; the reply count and the page mode set beforehand decide whether a header row is
 * written and how datablock is treated. The grid's visibility carries over between parses, because
 * a hidden grid is reset and a visible one is extended. Callbacks run from the host's event
 * processing change the page, the log setting or even start another parse midway. The last tests
 * cover the two grid routines on their own.
 */
#include "core/reply_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/fit_grid_column.h"
#include "grid/memory_grid.h"
#include "tests/support/grid_cells.h"
#include "tests/support/recording_reply_host.h"

namespace kavron {
namespace {

using Rows = std::vector<std::vector<std::string>>;

using Window = testing::RecordingReplyHost<>;
using testing::Cells;

// A page change: what the window does to the series and the grid.
void ChangePage(Window& w, bool to_close_batch) {
  w.reply_count = 0;
  w.close_batch_mode = to_close_batch;
  // Hiding the grid is what makes the next parse reset it.
  w.grid.SetVisible(false);
  w.panel_shown = false;
}

// The reply envelope of the raw path around a reply document.
std::string RawEnvelope(const std::string& reply) {
  // The closing tags after the reply put a "><" behind "</reply>", so here, unlike in a bare
  // reply, that end tag becomes a piece of its own.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
         "<soap:Body><PostXMLResponse xmlns=\"http://gw/TransGateway/Transact\"><PostXMLResult>" +
         reply + "</PostXMLResult></PostXMLResponse></soap:Body></soap:Envelope>";
}

// The response code stands second, where the parser looks for the outcome: "0" here counts as
// accepted, while "05" in the next constant counts as declined.
constexpr const char* kSale =
    "<reply><transtype>Sale</transtype><responsecode>0</responsecode><gateid>G1</gateid></reply>";
constexpr const char* kSecondSale =
    "<reply><transtype>Sale</transtype><responsecode>05</responsecode><gateid>G2</gateid></reply>";

// --- Series and header row ---------------------------------------------------

TEST(ParseReply, FirstReplyWritesHeaderRowAndValuesThenShowsTheGrid) {
  Window w;
  ParseReply(w, kSale);
  EXPECT_EQ(Cells(w.grid), (Rows{{"transtype", "responsecode", "gateid", ""}, {"Sale", "0", "G1", ""}}));
  EXPECT_EQ(w.grid.FixedRows(), 1);
  EXPECT_TRUE(w.grid.Visible());
  EXPECT_TRUE(w.panel_shown);
  // The last row is selected; with a header and one reply that is row 1.
  EXPECT_EQ(w.grid.SelectedRow(), 1);
  EXPECT_EQ(w.reply_count, 1);
  // Fitted: widest text plus 4; the extra column is empty.
  EXPECT_EQ(w.grid.ColWidth(1), 12 * MemoryGrid::kCharWidth + 4);
  EXPECT_EQ(w.grid.ColWidth(3), 4);
  // The typed reply's last piece, the end tag of reply, is never examined nor logged.
  EXPECT_EQ(w.log, (std::vector<std::string>{"<reply>", "<transtype>Sale</transtype>", "<responsecode>0</responsecode>",
                                             "<gateid>G1</gateid>"}));
}

TEST(ParseReply, LaterReplyOfTheSeriesAddsARowUnderTheHeader) {
  Window w;
  ParseReply(w, kSale);
  // The parser does not raise the count itself, so the test does it between replies. Left at 1,
  // the second reply would write a header again and overwrite row 1.
  w.reply_count = 2;
  ParseReply(w, kSecondSale);
  EXPECT_EQ(Cells(w.grid),
            (Rows{{"transtype", "responsecode", "gateid", ""}, {"Sale", "0", "G1", ""}, {"Sale", "05", "G2", ""}}));
  EXPECT_EQ(w.grid.SelectedRow(), 2);
}

TEST(ParseReply, AHiddenGridIsResetFirst) {
  Window w;
  w.grid.SetColCount(6);
  w.grid.SetRowCount(9);
  // Column 7 lies outside the six columns, so clearing only the cells within the counts would miss
  // it.
  w.grid.SetCell(7, 5, "stale, beyond the counts");
  w.grid.SetCell(0, 3, "stale");
  ParseReply(w, "<reply><a>1</a></reply>");
  EXPECT_EQ(Cells(w.grid), (Rows{{"a", ""}, {"1", ""}}));
  // The counts are raised again so that both old positions lie inside the grid, where leftover
  // text would reappear.
  w.grid.SetColCount(8);
  w.grid.SetRowCount(6);
  EXPECT_EQ(w.grid.Cell(7, 5), "");
  EXPECT_EQ(w.grid.Cell(0, 3), "");
}

TEST(ParseReply, ReplyCountOtherThanOneOnAFreshGridWritesNoHeader) {
  Window w;
  w.reply_count = 0;
  ParseReply(w, "<reply><a>1</a><b>2</b></reply>");
  // The reset leaves two empty rows, and a reply without a header adds its own row below them. The
  // column count grows only with header cells, so it stays at one.
  EXPECT_EQ(Cells(w.grid), (Rows{{""}, {""}, {"1"}}));
  EXPECT_EQ(w.grid.Cell(1, 2), "2");  // stored beyond the single column
}

// --- Fields ------------------------------------------------------------------

TEST(ParseReply, FieldsOfOneReply) {
  struct Case {
    const char* name;
    bool close_batch_mode;
    // Owns its text because RawEnvelope returns a temporary string, which a plain pointer would
    // outlive.
    std::string reply;
    Rows cells;
  } cases[] = {
      {"datablock children become columns on the Transactions page",
       false,
       "<reply><a>1</a><b>2</b><datablock><x>7</x><y>8</y></datablock><z>9</z></reply>",
       {{"a", "b", "x", "y", ""}, {"1", "2", "7", "8", ""}}},
      {"datablock is one column on the Close Batch page",
       true,
       "<reply><a>1</a><b>2</b><datablock><x>7</x><y>8</y></datablock><z>9</z></reply>",
       {{"a", "b", "datablock", ""}, {"1", "2", "<x>7", ""}}},
      {"responseurl takes no column",
       false,
       "<reply><a>1</a><responseurl>http://x/</responseurl><b>2</b></reply>",
       {{"a", "b", ""}, {"1", "2", ""}}},
      {"an attribute shows in the header",
       false,
       "<reply version=\"2\"><a kind=\"k\">1</a><b>2</b></reply>",
       {{"a kind=\"k\"", "b", ""}, {"1", "2", ""}}},
      {"an empty field takes its column without a value",
       false,
       "<reply><a></a><b>2</b></reply>",
       {{"a", "b", ""}, {"", "2", ""}}},
      {"an element holding elements is one field up to its end tag",
       false,
       "<reply><a><n>1</n></a><b>2</b></reply>",
       {{"a", "b", ""}, {"<n>1", "2", ""}}},
      {"a bare tag without end tag gives no value",
       false,
       "<reply><a><b>2</b></reply>",
       {{"a", "b", ""}, {"", "2", ""}}},
      {"the text after the last \"><\" is never examined", false, "<reply><a>1</a><b>2</b>", {{"a", ""}, {"1", ""}}},
      {"raw path: envelope pieces give no cells, the reply's end tag is a field and adds a row",
       false,
       RawEnvelope("<reply><a>1</a><b>2</b></reply>"),
       {{"a", "b", "/reply", ""}, {"1", "2", "", ""}, {"", "", "", ""}}},
      {"raw path with datablock: nothing after it",
       false,
       RawEnvelope("<reply><a>1</a><datablock><x>7</x></datablock></reply>"),
       {{"a", "x", ""}, {"1", "7", ""}}},
      {"raw path with datablock on the Close Batch page",
       true,
       RawEnvelope("<reply><a>1</a><datablock><x>7</x></datablock></reply>"),
       {{"a", "datablock", ""}, {"1", "<x>7", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    w.close_batch_mode = c.close_batch_mode;
    ParseReply(w, c.reply);
    EXPECT_EQ(Cells(w.grid), c.cells);
    // Makes sure that none of these replies took the error branch, which would leave the grid
    // without their fields.
    EXPECT_TRUE(w.errors.empty());
  }
}

TEST(ParseReply, RawPathLogsEveryPieceButTheLast) {
  Window w;
  ParseReply(w, RawEnvelope("<reply><a>1</a></reply>"));
  // "</soap:Envelope>" is missing because no "><" follows it, so it is never cut off as a piece.
  EXPECT_EQ(w.log, (std::vector<std::string>{
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                       "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">",
                       "<soap:Body>",
                       "<PostXMLResponse xmlns=\"http://gw/TransGateway/Transact\">",
                       "<PostXMLResult>",
                       "<reply>",
                       "<a>1</a>",
                       "</reply>",
                       "</PostXMLResult>",
                       "</PostXMLResponse>",
                       "</soap:Body>",
                   }));
}

TEST(ParseReply, CloseBatchDatablockIsLoggedAsOnePiece) {
  Window w;
  w.close_batch_mode = true;
  ParseReply(w, "<reply><a>1</a><datablock><x>7</x></datablock><z>9</z></reply>");
  // The datablock piece grows to its end tag before it is logged. "<z>9</z>" comes after the
  // datablock and gives no cell, yet it is logged, since logging does not depend on the field
  // rules.
  EXPECT_EQ(w.log, (std::vector<std::string>{"<reply>", "<a>1</a>", "<datablock><x>7</x></datablock>", "<z>9</z>"}));
}

TEST(ParseReply, NothingLoggedWhileLogResultXmlIsOff) {
  Window w;
  w.log_result_xml = false;
  ParseReply(w, kSale);
  EXPECT_TRUE(w.log.empty());
  // The cells are filled all the same; the switch affects only the log.
  EXPECT_EQ(w.grid.Cell(2, 1), "G1");
}

TEST(ParseReply, TextWithoutPiecesGivesOneEmptyPieceAndShowsTheGrid) {
  // None of these texts contains "><", not even "<reply/>", so the loop runs once with an empty
  // piece and the reset grid is shown as it is.
  for (const char* text : {"", "Service Unavailable", "<reply/>"}) {
    SCOPED_TRACE(text);
    Window w;
    ParseReply(w, text);
    EXPECT_EQ(w.log, std::vector<std::string>{""});
    EXPECT_EQ(Cells(w.grid), (Rows{{""}, {""}}));
    EXPECT_TRUE(w.grid.Visible());
    EXPECT_TRUE(w.panel_shown);
  }
}

// --- Accepted and declined -----------------------------------------------------

TEST(ParseReply, SecondFieldCountsAcceptedOrDeclined) {
  struct Case {
    const char* second;
    int accepted, declined;
  } cases[] = {
      {"<b>0</b>", 1, 0}, {"<b>00</b>", 0, 1}, {"<b>05</b>", 0, 1}, {"<b>Declined</b>", 0, 1}, {"<b></b>", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    Window w;
    // The first and third fields hold "0" as well, so a parser that counted any field but the
    // second would give wrong totals.
    ParseReply(w, std::string("<reply><a>0</a>") + c.second + "<c>0</c></reply>");
    EXPECT_EQ(w.accepted, c.accepted);
    EXPECT_EQ(w.declined, c.declined);
  }
}

TEST(ParseReply, CountsAccumulateOverReplies) {
  Window w;
  ParseReply(w, kSale);
  w.reply_count = 2;
  ParseReply(w, kSecondSale);
  ParseReply(w, kSale);
  // Codes "0", "05" and "0" make two accepted and one declined. The third reply is parsed with the
  // count still at 2, so it only adds a row.
  EXPECT_EQ(w.accepted, 2);
  EXPECT_EQ(w.declined, 1);
}

// --- Error answer --------------------------------------------------------------

constexpr const char* kError =
    "<reply><status>Error</status><responsecode>12</responsecode><description>Invalid Card</description></reply>";

TEST(ParseReply, ErrorAnswerShowsTheBoxAndLeavesTheGridAsItWas) {
  Window w;
  ParseReply(w, kSale);
  const Rows before = Cells(w.grid);
  // Clears what the first parse recorded, so the checks below see only the error answer's effects.
  w.panel_shows = 0;
  w.log.clear();
  ParseReply(w, RawEnvelope(kError));  // ReplyCount still 1
  EXPECT_EQ(w.errors, std::vector<std::string>{"Transaction Error: 12 response: Invalid Card"});
  EXPECT_EQ(Cells(w.grid), before);
  // The count goes from 1 back to 0, so that the next reply can again be the first of its series.
  EXPECT_EQ(w.reply_count, 0);
  EXPECT_EQ(w.panel_shows, 0);
  // Still the one from the sale: an error answer returns before its fields are read, so its code
  // 12 is not counted as declined either.
  EXPECT_EQ(w.accepted, 1);
  EXPECT_EQ(w.declined, 0);
  // The pieces before the reply are logged, the reply's own are not.
  EXPECT_EQ(w.log.size(), 5u);
  EXPECT_EQ(w.log.back(), "<PostXMLResult>");
}

TEST(ParseReply, ErrorAnswerKeepsAReplyCountOtherThanOne) {
  Window w;
  w.reply_count = 3;
  ParseReply(w, kError);
  // Only a count of exactly 1 is put back to 0; later in a series the header already exists.
  EXPECT_EQ(w.reply_count, 3);
  EXPECT_EQ(w.errors.size(), 1u);
}

TEST(ParseReply, ErrorAnswerOnAHiddenGridLeavesItResetAndMarkedVisibleWithThePanelHidden) {
  Window w;
  ParseReply(w, kError);
  EXPECT_EQ(Cells(w.grid), (Rows{{""}, {""}}));
  EXPECT_TRUE(w.grid.Visible());
  EXPECT_FALSE(w.panel_shown);
  // The next reply goes into it without a new reset; ReplyCount is now 0: no header.
  ParseReply(w, "<reply><a>1</a></reply>");
  EXPECT_EQ(Cells(w.grid), (Rows{{""}, {""}, {"1"}}));
}

// A missing element leaves its part of the message empty but keeps the fixed words around it. The
// last case has its ">Error<" after the reply, which still makes it an error answer because the
// whole remaining text is searched.
TEST(ParseReply, ErrorMessageParts) {
  struct Case {
    const char* reply;
    const char* message;
  } cases[] = {
      {"<reply><status>Error</status><description>Bad</description></reply>", "Transaction Error:  response: Bad"},
      {"<reply><status>Error</status><responsecode>7</responsecode></reply>", "Transaction Error: 7 response: "},
      {"<reply><responsecode>1</responsecode></reply><note>Error</note>", "Transaction Error: 1 response: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Window w;
    ParseReply(w, c.reply);
    EXPECT_EQ(w.errors, std::vector<std::string>{c.message});
  }
}

TEST(ParseReply, ErrorBeforeTheReplyIsNotAnErrorAnswer) {
  Window w;
  // The piece holding "Error" has been cut off by the time the reply's start tag is examined, so
  // the search no longer finds it.
  ParseReply(w, "<x>Error</x><reply><a>1</a></reply>");
  EXPECT_TRUE(w.errors.empty());
  EXPECT_EQ(w.grid.Cell(0, 1), "1");
}

// --- Events during a parse -----------------------------------------------------

TEST(ParseReply, ProcessesEventsOncePerPiece) {
  Window w;
  ParseReply(w, kSale);
  // Four pieces end at a "><": the start tag of reply and three fields. The closing tag is left
  // over and causes no further call.
  EXPECT_EQ(w.events, 4);
}

TEST(ParseReply, PageChangeDuringTheParseResetsTheSeriesButTheParseGoesOn) {
  Window w;
  // The callback gets the number of the event call, counted from 1 and made before the piece is
  // handled, so 3 is just ahead of the responsecode piece.
  w.on_events = [&w](int n) {
    if (n == 3) ChangePage(w, false);
  };
  ParseReply(w, kSale);
  // Header mode is the parse's own state: the reply is written in full and shown.
  EXPECT_EQ(Cells(w.grid), (Rows{{"transtype", "responsecode", "gateid", ""}, {"Sale", "0", "G1", ""}}));
  // The count is read when the reply starts, so setting it to 0 afterwards does not cancel the
  // header. The end of the parse then shows the grid and the panel that the page change had
  // hidden.
  EXPECT_EQ(w.reply_count, 0);
  EXPECT_TRUE(w.grid.Visible());
  EXPECT_TRUE(w.panel_shown);
}

TEST(ParseReply, PageChangeToCloseBatchDuringTheParseChangesTheDatablockRule) {
  Window w;
  w.on_events = [&w](int n) {
    if (n == 3) ChangePage(w, true);  // before the datablock piece
  };
  // The pieces are "<reply>", "<a>1</a>" and "<datablock>", so the page changes just before the
  // third, and the datablock becomes a single field.
  ParseReply(w, "<reply><a>1</a><datablock><x>7</x></datablock></reply>");
  EXPECT_EQ(Cells(w.grid), (Rows{{"a", "datablock", ""}, {"1", "<x>7", ""}}));
}

TEST(ParseReply, LogBoxIsReadAtEveryPiece) {
  Window w;
  // The setting is on for the first two pieces and off from the third, and each piece is logged
  // according to its value at that moment.
  w.on_events = [&w](int n) { w.log_result_xml = n < 3; };
  ParseReply(w, kSale);
  EXPECT_EQ(w.log, (std::vector<std::string>{"<reply>", "<transtype>Sale</transtype>"}));
}

TEST(ParseReply, NestedParseWritesIntoTheSameGrid) {
  Window w;
  ParseReply(w, kSale);  // header and row 1
  w.reply_count = 2;
  // The first parse has already used up four event calls, so the counter starts over to make 3
  // mean the outer parse's third piece.
  w.events = 0;
  bool nested = false;
  w.on_events = [&](int n) {
    // The nested parse uses the same host and so calls this function as well; the flag keeps it
    // from starting yet another parse.
    if (n == 3 && !nested) {  // the outer parse has written its first field into row 2
      nested = true;
      ParseReply(w, "<reply><transtype>Void</transtype><responsecode>0</responsecode></reply>");
    }
  };
  // The outer parse keeps its own column but looks up the last row anew for each field. It wrote
  // "Sale" into row 2; after the nested reply added row 3 with "Void" and "0", its "05" replaces
  // that "0" and "G2" follows beside it.
  ParseReply(w, kSecondSale);
  // The nested reply added row 3; the outer one then went on in the last row.
  EXPECT_EQ(Cells(w.grid), (Rows{{"transtype", "responsecode", "gateid", ""},
                                 {"Sale", "0", "G1", ""},
                                 {"Sale", "", "", ""},
                                 {"Void", "05", "G2", ""}}));
  // One showing for the first parse, one for the nested and one for the outer.
  EXPECT_EQ(w.panel_shows, 3);
}

// --- Grid routines -------------------------------------------------------------

TEST(DoResponseGrid, LeavesAVisibleGridAlone) {
  MemoryGrid grid;
  grid.SetVisible(true);
  grid.SetColCount(3);
  grid.SetRowCount(4);
  grid.SetCell(1, 1, "kept");
  DoResponseGrid(grid);
  // Four rows show that the counts survived; a reset would have left two.
  EXPECT_EQ(Cells(grid).size(), 4u);
  EXPECT_EQ(grid.Cell(1, 1), "kept");
}

TEST(DoResponseGrid, ResetsAHiddenGrid) {
  MemoryGrid grid;
  grid.SetColCount(3);
  grid.SetRowCount(4);
  // Set to 0 beforehand so that the 1 expected below must come from the reset.
  grid.SetFixedRows(0);
  grid.SetCell(1, 1, "gone");
  DoResponseGrid(grid);
  EXPECT_EQ(Cells(grid), (Rows{{""}, {""}}));
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_TRUE(grid.Visible());
}

TEST(FitGridColumn, WidestCellPlusFourAndFourForAnEmptyColumn) {
  MemoryGrid grid;
  grid.SetColCount(2);
  grid.SetRowCount(3);
  grid.SetCell(0, 0, "ab");
  grid.SetCell(0, 2, "abcde");
  // This text is longer than "abcde" but lies in row 3 of a three-row grid; measuring it would
  // make the column wider than the 5 characters plus 4 expected.
  grid.SetCell(0, 3, "beyond the rows: not measured");
  FitGridColumn(grid, 0);
  FitGridColumn(grid, 1);
  EXPECT_EQ(grid.ColWidth(0), 5 * MemoryGrid::kCharWidth + 4);
  EXPECT_EQ(grid.ColWidth(1), 4);
}

}  // namespace
}  // namespace kavron
