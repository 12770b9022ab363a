#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/reply_parser.h"
#include "grid/memory_grid.h"

// The main window as the reply parser sees it, its state in plain fields, with
// everything the parser does to it recorded: the log lines, the error boxes, the counts,
// each processing of pending events and each showing of the response panel.
namespace kavron::testing {

// GridType is the response grid: the grid in memory, or the real string grid where a
// test or benchmark needs the widget.
template <typename GridType = MemoryGrid>
class RecordingReplyHost : public ReplyHost {
 public:
  GridType grid;
  std::int32_t reply_count = 1;  // 1: the first reply of a series
  bool close_batch_mode = false;
  bool log_result_xml = true;
  int accepted = 0;
  int declined = 0;
  std::vector<std::string> log;     // the lines and the parser's pieces, in order
  std::vector<std::string> errors;  // the error boxes' texts
  int events = 0;                   // processings of pending events so far
  int panel_shows = 0;
  bool panel_shown = false;
  // Runs at each processing of pending events with its count (1 for the first).
  std::function<void(int)> on_events;

  Grid& ResponseGrid() override { return grid; }
  std::int32_t ReplyCount() const override { return reply_count; }
  void SetReplyCount(std::int32_t count) override { reply_count = count; }
  bool CloseBatchMode() const override { return close_batch_mode; }
  bool LogResultXml() const override { return log_result_xml; }
  void RaiseAcceptedCount() override { ++accepted; }
  void RaiseDeclinedCount() override { ++declined; }
  void AppendLog(std::string line) override { log.push_back(std::move(line)); }
  void ShowErrorAnswer(const std::string& message) override { errors.push_back(message); }
  void ProcessEvents() override {
    ++events;
    if (on_events) on_events(events);
  }
  void ShowResponsePanel() override {
    panel_shown = true;
    ++panel_shows;
  }
};

}  // namespace kavron::testing
