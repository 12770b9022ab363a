// Reply texts for the parser's benchmarks, and windows for it to write into: one with
// the in-memory grid, one with the real string grid (shown offscreen, its events let
// run by the program's pump). Both keep the logged pieces as the main window's log
// does, each a copy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "core/reply_parser.h"
#include "tests/support/recording_reply_host.h"
#include "ui/pump.h"
#include "ui/string_grid.h"

namespace kavron::bench {

inline std::string Repeated(std::string_view unit, std::size_t size) {
  std::string text;
  text.reserve(size + unit.size());
  while (text.size() < size) text += unit;
  return text;
}

// A reply envelope of the raw path: leading fields, then a datablock of records whose
// field names repeat and whose values differ, to at least size bytes.
inline std::string FieldsReply(std::size_t size) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope><soap:Body><PostXMLResponse><PostXMLResult>"
      "<reply><transtype>Sale</transtype><responsecode>0</responsecode><gateid>G1</gateid><datablock>";
  for (int i = 0; text.size() < size; ++i) {
    const std::string n = std::to_string(i % 50);
    text += "<field" + n + ">value " + std::to_string(i) + "</field" + n + ">";
  }
  return text + "</datablock></reply></PostXMLResult></PostXMLResponse></soap:Body></soap:Envelope>";
}

// The reply of one approved sale of a batch run, as the typed path hands it on: twelve
// fields, some of them different in every record.
inline std::string SaleReply(int record) {
  const std::string n = std::to_string(record);
  return "<reply><transtype>Sale</transtype><responsecode>0</responsecode><gateid>G" + n + "</gateid><transid>" +
         std::to_string(7'000'000 + record * 7) + "</transid><authcode>A" + std::to_string(record % 9973) +
         "</authcode><amount>" + std::to_string(1 + record % 500) + "." + std::to_string(10 + record % 90) +
         "</amount><avsresponse>Y</avsresponse><cvv2response>M</cvv2response>"
         "<message>Approved</message><batchno>" +
         std::to_string(100 + record / 1000) + "</batchno><datetime>2024-06-07 12:" + std::to_string(10 + record % 50) +
         ":" + std::to_string(10 + record % 49) + "</datetime><cardtype>VISA</cardtype></reply>";
}

// One text holding many such replies one after the other.
inline std::string ManyReplies(std::size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) text += SaleReply(i);
  return text;
}

// One text holding many longer replies: three leading fields and a datablock of fifty
// fields, whose children are columns on the Transactions page.
inline std::string LongReplies(std::size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) {
    const std::string n = std::to_string(i);
    text += "<reply><transtype>Sale</transtype><responsecode>0</responsecode><gateid>G" + n + "</gateid><datablock>";
    for (int f = 0; f < 50; ++f) {
      const std::string name = "field" + std::to_string(f);
      text += "<" + name + ">value " + std::to_string(i * 50 + f) + "</" + name + ">";
    }
    text += "</datablock></reply>";
  }
  return text;
}

// Shapes that once made a parse take quadratic time: empty elements with text after
// them and then a run of text; empty tags and then end tags of reply; a short reply
// repeated; start tags never closed.
inline std::string EmptyElementsThenText(std::size_t size) {
  return "<reply>" + Repeated("<></>xx<>", size * 6 / 10) + std::string(size * 4 / 10, 'x');
}
inline std::string EmptyTagsThenReplyEnds(std::size_t size) {
  return "<reply>" + Repeated("<>", size / 4) + Repeated("</reply>", size / 16);
}
inline std::string RepliesRepeated(std::size_t size) { return Repeated("<reply><a>1</a></reply>", size); }
inline std::string UnclosedReply(std::size_t size) {
  std::string text = "<reply>";
  for (int i = 0; text.size() < size; ++i) text += "<open" + std::to_string(i % 50) + ">";
  return text + "</reply>";
}

// The bare work of the parse: counting the "><" cuts of the text.
inline std::size_t CountCuts(std::string_view text) {
  std::size_t cuts = 0;
  for (std::size_t at = text.find("><"); at != std::string_view::npos; at = text.find("><", at + 1)) ++cuts;
  return cuts;
}

// The main window as the parser sees it, "Log Result XML" checked, on the Transactions
// page, its grid in memory.
using MemoryWindow = testing::RecordingReplyHost<>;

// The panel of the string grid, made before the grid, which it holds.
struct GridPanel {
  QWidget panel;
};

// The real string grid in its panel (offscreen, shown), the window's events let run by
// the program's pump. A reset of the series hides both, as the main window's page
// change does; the next parse resets the grid and shows the panel at its end.
class GridWindow : private GridPanel, public testing::RecordingReplyHost<ui::StringGrid> {
 public:
  using GridPanel::panel;

  GridWindow() {
    grid.setParent(&panel);
    panel.resize(900, 500);
    grid.resize(900, 500);
    panel.show();
    QApplication::processEvents();
    on_events = [](int) { ui::PumpEvents(); };
  }

  void ResetSeries() {
    grid.SetVisible(false);
    panel.hide();
  }
  // Lets the events run until the grid's view is up to date (the column widths it
  // applies over several turns of the event loop included) and drawn.
  void Settle() {
    QApplication::processEvents();
    grid.SyncView();
    if (panel.isVisible()) panel.repaint();
  }

  void ShowResponsePanel() override {
    RecordingReplyHost::ShowResponsePanel();
    panel.show();
  }
};

}  // namespace kavron::bench
