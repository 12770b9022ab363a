// Column widths of the real string grid after a series of replies: what fitting every
// column over every row in the grid's font gives, in the grid and in its header,
// also after cells are overwritten, cleared, rows leave the count and the font changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <string>

#include "core/reply_parser.h"
#include "tests/support/recording_reply_host.h"
#include "ui/pump.h"
#include "ui/string_grid.h"

namespace kavron::ui {
namespace {

// The window's string grid under the parser, "Log Result XML" clear, the window's
// events let run at each of the parser's steps.
class GridWindow : public testing::RecordingReplyHost<StringGrid> {
 public:
  GridWindow() {
    log_result_xml = false;
    on_events = [](int) { PumpEvents(); };
  }
};

// Every column's width, in the grid and in its header (which adds the view's padding),
// against a fit of every cell.
void ExpectFullRefitWidths(StringGrid& grid) {
  QApplication::processEvents();
  for (int col = 0; col < grid.ColCount(); ++col) {
    int widest = 0;
    for (int row = 0; row < grid.RowCount(); ++row) widest = std::max(widest, grid.TextWidth(grid.Cell(col, row)));
    EXPECT_EQ(grid.ColWidth(col), widest + 4) << "column " << col;
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(col), widest + 4 + StringGrid::kCellPadding) << "column " << col;
  }
}

std::string Reply(const std::string& a, const std::string& b, const std::string& c) {
  return "<reply><transtype>" + a + "</transtype><responsecode>" + b + "</responsecode><message>" + c +
         "</message></reply>";
}

TEST(StringGridWidths, AfterASeriesOfRepliesAreThoseOfAFullRefit) {
  GridWindow w;
  w.grid.show();
  ParseReply(w, Reply("Sale", "0", "Approved"));
  ExpectFullRefitWidths(w.grid);
  for (int i = 0; i < 30; ++i) {
    w.reply_count = 2 + i;
    ParseReply(w, Reply(i % 3 == 0 ? "CreditWithAVeryLongName" : "Void", std::to_string(i), std::string(i % 7, 'W')));
    ExpectFullRefitWidths(w.grid);
  }

  // A new header over the old one: the widest header texts are overwritten by narrow ones.
  w.reply_count = 1;
  ParseReply(w, "<reply><t>S</t><r>0</r><m>A</m></reply>");
  ExpectFullRefitWidths(w.grid);

  // Cells cleared, and the rows holding the widest texts leaving the count.
  for (int row = 0; row < w.grid.RowCount(); ++row) w.grid.SetCell(0, row, "");
  w.grid.SetRowCount(3);
  w.reply_count = 2;
  ParseReply(w, Reply("Sale", "00", "Declined"));
  ExpectFullRefitWidths(w.grid);

  // Another font: the texts are measured again.
  w.grid.setFont(QFont("DejaVu Sans", 15));
  ParseReply(w, Reply("Sale", "0", "Approved"));
  ExpectFullRefitWidths(w.grid);
}

TEST(StringGridWidths, ManyColumnsReachTheHeaderWhenTheyAreShown) {
  GridWindow w;
  std::string reply = "<reply>";
  for (int i = 0; i < 3000; ++i)
    reply += "<f" + std::to_string(i) + ">" + std::string(i % 11, 'm') + "</f" + std::to_string(i) + ">";
  reply += "</reply>";
  ParseReply(w, reply);
  ExpectFullRefitWidths(w.grid);
  EXPECT_EQ(w.grid.horizontalHeader()->count(), 3001);
}

TEST(StringGridWidths, SurviveAResetOfTheView) {
  StringGrid grid;
  grid.SetColCount(3);
  grid.SetColWidth(1, 90);
  grid.SetColWidth(2, 120);
  grid.SyncView();
  // The view is reset with fewer columns: the header starts its last section afresh.
  grid.SetFixedRows(0);
  grid.SetColCount(2);
  grid.SyncView();
  EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), 90 + StringGrid::kCellPadding);
  EXPECT_EQ(grid.ColWidth(1), 90);
}

}  // namespace
}  // namespace kavron::ui
