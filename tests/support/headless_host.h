#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/gateway_host.h"
#include "grid/memory_grid.h"
#include "log/log.h"

// A front end without widgets for the gateway object's calls: its connection settings
// in a struct, its own log, the response grid in memory, and the window's counters.
namespace kavron::testing {

class HeadlessHost final : public GatewayHost {
 public:
  ConnectionSettings settings;
  MemoryGrid grid;
  std::int32_t reply_count = 0;
  int accepted = 0;
  int declined = 0;
  bool close_batch_mode = false;
  std::vector<std::string> error_answers;  // the message boxes' texts
  // Runs where a window would let its pending events run (the reply parser's steps).
  std::function<void()> on_process_events;

  ConnectionSettings Connection() const override { return settings; }
  Log& log() override { return log_; }
  const std::vector<std::string>& Lines() const { return log_.Lines(); }

  Grid& ResponseGrid() override { return grid; }
  std::int32_t ReplyCount() const override { return reply_count; }
  void SetReplyCount(std::int32_t count) override { reply_count = count; }
  bool CloseBatchMode() const override { return close_batch_mode; }
  bool LogResultXml() const override { return settings.log_result_xml; }
  void RaiseAcceptedCount() override { ++accepted; }
  void RaiseDeclinedCount() override { ++declined; }
  void ShowErrorAnswer(const std::string& message) override { error_answers.push_back(message); }
  void ProcessEvents() override {
    if (on_process_events) on_process_events();
  }
  void ShowResponsePanel() override {}

 private:
  Log log_;
};

}  // namespace kavron::testing
