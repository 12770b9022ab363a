// ParseReply against a plain transcription of its algorithm (cutting the text at every
// "><", erasing the front, searching the whole rest for every probe): the same cells,
// widths, counts, log lines, error boxes and event processing on reply shapes that once
// took quadratic time and on generated texts full of the markers the parser looks for.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/reply_parser.h"
#include "grid/memory_grid.h"
#include "platform/text.h"
#include "tests/support/recording_reply_host.h"

namespace kavron {
namespace {

using RecordingWindow = testing::RecordingReplyHost<>;

// The algorithm as written, step by step, with 1-based positions.
void ReferenceParse(ReplyHost& host, const std::string& reply) {
  using text::Pos;
  using text::Substring;
  // Pos returns 0 when the marker is absent, which is why 0 works as "not found" throughout this
  // function.
  const auto contains = [](const std::string& s, const char* marker) { return Pos(marker, s) != 0; };
  const auto length = [](const std::string& s) { return static_cast<std::int64_t>(s.size()); };
  Grid& grid = host.ResponseGrid();
  // Visibility doubles as the sign that the grid is already set up: a hidden grid is cleared and
  // cut to a header row, one value row and one column, while a visible one keeps its rows for the
  // next reply of the series.
  if (!grid.Visible()) {
    grid.ClearCells();
    grid.SetRowCount(2);
    grid.SetColCount(1);
    grid.SetFixedRows(1);
    grid.SetVisible(true);
  }
  std::string remaining = reply;
  // cut is the position of the ">" in the first "><", so a piece ends with that ">" and the rest
  // starts with "<". In "<a>1</a><b>" it is 8, and the piece is "<a>1</a>".
  auto cut = static_cast<std::int64_t>(Pos("><", remaining));
  bool in_reply = false;
  bool header_mode = false;
  bool in_data = false;
  int column = 0;
  std::string piece;
  // Grows a piece to its end tag by searching for the piece with "/" put after its first
  // character. For "<a><n>1</n></a>" the piece "<a>" gives "</a>", found at 12, so cut becomes 12
  // + 4 - 1 = 15 and the piece is the whole element. A complete piece such as "<a>1</a>" gives
  // "</a>1</a>", which is normally not found: cut is then 0 + 9 - 1 = 8, as before.
  const auto extend = [&] {
    // substr(1) throws on an empty string.
    if (piece.empty()) return;
    const std::string probe = piece.substr(0, 1) + "/" + piece.substr(1);
    cut = static_cast<std::int64_t>(Pos(probe, remaining)) + length(probe) - 1;
    piece = Substring(remaining, 1, cut);
  };
  const auto add_field = [&] {
    // Returning before the increment of column is what keeps responseurl from leaving a gap.
    if (contains(piece, "responseurl")) return;
    const auto gt = static_cast<std::int64_t>(Pos(">", piece));
    const auto lt = static_cast<std::int64_t>(Pos("</", piece));
    if (header_mode) {
      // The name is everything between the first "<" and the first ">", attributes included.
      grid.SetCell(column, 0, Substring(piece, 2, gt - 2));
      // The column count grows after each header cell, so one empty column is left at the right.
      grid.SetColCount(grid.ColCount() + 1);
    }
    // Needs at least one character between the first ">" and the first "</". For "<a>1</a>" that
    // is 5 - 3 = 2; for "<a></a>" it is 1, and without an end tag it is negative, so no cell is
    // written and nothing is counted.
    if (lt - gt > 1) {
      const std::string value = Substring(piece, gt + 1, lt - gt - 1);
      // The outcome is taken from the second field by position, not by name, and only the exact
      // text "0" counts as accepted.
      if (column == 1) {
        if (value == "0")
          host.RaiseAcceptedCount();
        else
          host.RaiseDeclinedCount();
      }
      // A header reply puts its values in row 1; any other writes to the row that is last at that
      // moment, which a parse nested in ProcessEvents may have moved.
      grid.SetCell(column, header_mode ? 1 : grid.RowCount() - 1, value);
    }
    ++column;
  };
  // The body runs once even when the text has no "><", with an empty piece.
  do {
    // Event handlers may change the host, so the page and the log setting are read afresh for each
    // piece.
    host.ProcessEvents();
    piece = Substring(remaining, 1, cut);
    if (contains(piece, "<reply")) {
      // The search covers everything from this piece on, including text after the reply, but not
      // what was cut off earlier.
      if (contains(remaining, ">Error<")) {
        const auto p = static_cast<std::int64_t>(Pos("<responsecode>", remaining));
        const auto q = static_cast<std::int64_t>(Pos("</responsecode>", remaining));
        const auto r = static_cast<std::int64_t>(Pos("<description>", remaining));
        const auto s = static_cast<std::int64_t>(Pos("</description>", remaining));
        // 14 and 13 are the lengths of "<responsecode>" and "<description>", so each part starts
        // right after its start tag. If both tags of a part are missing, the length is negative
        // and the part is empty.
        host.ShowErrorAnswer("Transaction Error: " + Substring(remaining, p + 14, q - p - 14) +
                             " response: " + Substring(remaining, r + 13, s - r - 13));
        // Putting the count back to 0 lets the next reply, counted as 1, still write the header
        // row.
        if (host.ReplyCount() == 1) host.SetReplyCount(0);
        // Leaves before the log, the column fitting, the row selection and the panel, so those
        // stay untouched.
        return;
      }
      in_data = true;
      column = 0;
      if (host.ReplyCount() == 1) {
        header_mode = true;
      } else {
        header_mode = false;
        grid.SetRowCount(grid.RowCount() + 1);
      }
    }
    // On the Transactions page the end of datablock stops the fields for the rest of the reply; on
    // the Close Batch page it turns them on again.
    if (contains(piece, "</datablock>")) in_data = host.CloseBatchMode();
    if (in_data) {
      if (in_reply) {
        // On the Transactions page the datablock start tag itself is skipped, so its children
        // become fields one by one.
        if (!contains(piece, "<datablock>")) {
          extend();
          add_field();
        }
        // Tests the piece again after it may have grown, so this is no else branch: a field that
        // grew over a "<datablock>" is extended and added a second time.
        if (contains(piece, "<datablock>") && host.CloseBatchMode()) {
          extend();
          add_field();
          in_data = false;
        }
      }
      // Set only after the field step, so the reply's start tag does not become a field.
      if (contains(piece, "<reply")) in_reply = true;
      if (contains(piece, "</reply>")) {
        in_reply = false;
        header_mode = false;
        column = 0;
        grid.SetRowCount(grid.RowCount() + 1);
      }
    }
    // Comes after the growing, so a grown piece is logged whole.
    if (host.LogResultXml()) host.AppendLog(piece);
    remaining.erase(0, static_cast<std::size_t>(cut));
    cut = static_cast<std::int64_t>(Pos("><", remaining));
  } while (cut != 0);
  // Every column fitted over every row.
  for (int col = 0; col < grid.ColCount(); ++col) {
    int widest = 0;
    for (int row = 0; row < grid.RowCount(); ++row) widest = std::max(widest, grid.TextWidth(grid.Cell(col, row)));
    grid.SetColWidth(col, widest + 4);
  }
  grid.SelectRow(grid.RowCount() - 1);
  host.ShowResponsePanel();
  grid.SetVisible(true);
}

// Everything a window shows after a parse, stored cells beyond the counts included.
void ExpectSameWindows(const RecordingWindow& parsed, const RecordingWindow& reference) {
  EXPECT_EQ(parsed.log, reference.log);
  EXPECT_EQ(parsed.errors, reference.errors);
  EXPECT_EQ(parsed.events, reference.events);
  EXPECT_EQ(parsed.panel_shows, reference.panel_shows);
  EXPECT_EQ(parsed.accepted, reference.accepted);
  EXPECT_EQ(parsed.declined, reference.declined);
  EXPECT_EQ(parsed.reply_count, reference.reply_count);
  const Grid& a = parsed.grid;
  const Grid& b = reference.grid;
  // ASSERT, because the loops below use the counts of one grid for both. It leaves only this
  // function, so callers have to check HasFatalFailure.
  ASSERT_EQ(a.ColCount(), b.ColCount());
  ASSERT_EQ(a.RowCount(), b.RowCount());
  EXPECT_EQ(a.Visible(), b.Visible());
  EXPECT_EQ(parsed.grid.SelectedRow(), reference.grid.SelectedRow());
  for (int col = 0; col < a.ColCount() + 2; ++col) {
    EXPECT_EQ(a.ColWidth(col), b.ColWidth(col)) << "column " << col;
    for (int row = 0; row < a.RowCount() + 2; ++row) {
      ASSERT_EQ(a.Cell(col, row), b.Cell(col, row)) << "column " << col << ", row " << row;
    }
  }
}

// first_reply_count decides which reply gets the header: the first one for 1, the second for 0,
// and none for 2 unless the count is reset.
struct Series {
  bool close_batch_mode;
  std::int32_t first_reply_count;
  std::vector<std::string> replies;
};

// Parses the replies one after the other into one window each way (ReplyCount raised
// before every reply, as a transaction does) and compares the windows after each.
void ExpectSameAsReference(const Series& series) {
  RecordingWindow parsed;
  RecordingWindow reference;
  for (RecordingWindow* w : {&parsed, &reference}) {
    w->close_batch_mode = series.close_batch_mode;
    w->reply_count = series.first_reply_count;
  }
  for (std::size_t i = 0; i < series.replies.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "reply " << i << ": " << series.replies[i].substr(0, 300));
    ParseReply(parsed, series.replies[i]);
    ReferenceParse(reference, series.replies[i]);
    ExpectSameWindows(parsed, reference);
    if (::testing::Test::HasFatalFailure()) return;
    ++parsed.reply_count;
    ++reference.reply_count;
  }
}

// Appends whole units until the text has at least size characters, so it may run over by less than
// one unit. An empty unit would loop forever.
std::string Repeated(const std::string& unit, std::size_t size) {
  std::string text;
  while (text.size() < size) text += unit;
  return text;
}

// Shapes that made a parse take quadratic time (in the end tags' search or in fitting
// every column over every row), and neighbours of them.
TEST(ParseReplyReference, ShapesThatWereQuadratic) {
  // The reference rescans and erases the rest for every piece, so its running time grows steeply
  // with this size.
  constexpr std::size_t kSize = 6'000;
  const struct {
    const char* name;
    bool close_batch_mode;
    std::string reply;
  } shapes[] = {
      {"empty elements and text after them, then a run of text", false,
       "<reply>" + Repeated("<></>xx<>", kSize * 6 / 10) + std::string(kSize * 4 / 10, 'x')},
      {"empty tags, then end tags of reply", false,
       "<reply>" + Repeated("<>", kSize / 4) + Repeated("</reply>", kSize / 16)},
      {"many replies in one text", false, Repeated("<reply><a>1</a></reply>", kSize)},
      {"many replies of 12 fields in one text", false,
       Repeated("<reply><f0>a</f0><f1>0</f1><f2>b</f2><f3>c</f3><f4>d</f4><f5>e</f5><f6>f</f6><f7>g</f7><f8>h</f8>"
                "<f9>i</f9><f10>j</f10><f11>k</f11></reply>",
                kSize)},
      {"start tags that are never closed", false, "<reply>" + Repeated("<open><shut>", kSize) + "</reply>"},
      {"whole elements and the same end tags followed by text", false,
       "<reply>" + Repeated("<a>1</a><a>2</a>", kSize / 2) + Repeated("</a>w", kSize / 2)},
      {"text after end tags everywhere", false, "<reply>" + Repeated("<a>1</a>t<b>2</b>u", kSize) + "</reply>"},
      {"datablocks on the Close Batch page, never closed as one", true,
       Repeated("<reply><x><datablock></x></datablock><y>2</y></reply>", kSize)},
      {"datablocks on the Close Batch page inside a field", true,
       "<reply>" + Repeated("<x><datablock>7</x><z>1</z></datablock>", kSize)},
      {"datablocks on the Close Batch page grown twice", true,
       "<reply>" + Repeated("<x><datablock></x><datablock></x>", kSize)},
      {"pieces of a single character", false, "<reply>" + Repeated("<a>></><a>>/<", kSize)},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    // The same reply goes in twice: first with count 1, which writes the header, then with count
    // 2, which adds to the visible grid.
    ExpectSameAsReference({shape.close_batch_mode, 1, {shape.reply, shape.reply}});
  }
}

// Texts made of the markers, tags and characters the parser treats specially, in
// random order, parsed in short series on both pages.
TEST(ParseReplyReference, GeneratedTexts) {
  // Loose fragments are included so that neighbours can join into new markers, such as "<" and
  // "a>" into "<a>".
  const std::vector<std::string> parts = {
      "<reply>",
      "</reply>",
      "<reply a=\"1\">",
      "<datablock>",
      "</datablock>",
      "<a>",
      "</a>",
      "<b>",
      "</b>",
      "<a>1</a>",
      "<b>0</b>",
      "<c>05</c>",
      "<>",
      "</>",
      "<",
      ">",
      "/",
      "x",
      "0",
      "1",
      "a>",
      "</a",
      "><",
      ">Error<",
      "<responsecode>7</responsecode>",
      "<description>Bad</description>",
      "<responseurl>u</responseurl>",
      "responseurl",
      "<?xml?>",
      "<soap:Body>",
      "</soap:Body>",
  };
  // A fixed seed gives the same texts on every run, so a round number from a failure can be
  // reproduced.
  std::mt19937 random(90210);
  for (int round = 0; round < 1500; ++round) {
    // Braced initialization evaluates its items from left to right, which keeps the order of the
    // random draws fixed.
    Series series{random() % 2 == 0, static_cast<std::int32_t>(random() % 3), {}};
    const int replies = 1 + static_cast<int>(random() % 3);
    for (int r = 0; r < replies; ++r) {
      std::string reply;
      // Zero parts are possible, so empty replies are covered too.
      const int count = static_cast<int>(random() % 40);
      for (int i = 0; i < count; ++i) reply += parts[random() % parts.size()];
      series.replies.push_back(reply);
    }
    SCOPED_TRACE(::testing::Message() << "round " << round);
    ExpectSameAsReference(series);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace kavron
