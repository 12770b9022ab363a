#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/grid_output.h"
#include "core/gateway_host.h"
#include "grid/memory_grid.h"
#include "log/log.h"

namespace kavron::cli {

// What the window shows for a reply that names no response code and is no error answer:
// a SOAP fault on the raw path, a page of an HTTP server, a text that is no reply. The
// window shows an empty grid for it and no message; the command line says this.
inline constexpr const char* kNoAnswer = "The reply holds no answer of the gateway";

// The command line's side of the gateway object's calls and of the reply parser: the
// connection settings of the run, its log, the response grid in memory, the window's
// counters, and the messages the window would show in boxes, kept in order.
class CliHost final : public GatewayHost {
 public:
  explicit CliHost(ConnectionSettings settings) : settings_(std::move(settings)) {}

  ConnectionSettings Connection() const override { return settings_; }
  Log& log() override { return log_; }

  Grid& ResponseGrid() override { return grid_; }
  std::int32_t ReplyCount() const override { return reply_count_; }
  void SetReplyCount(std::int32_t count) override { reply_count_ = count; }
  bool CloseBatchMode() const override { return close_batch_mode_; }
  bool LogResultXml() const override { return settings_.log_result_xml; }
  void RaiseAcceptedCount() override { ++accepted_; }
  void RaiseDeclinedCount() override { ++declined_; }
  void ShowErrorAnswer(const std::string& message) override;
  void ProcessEvents() override {}
  void ShowResponsePanel() override { response_shown_ = true; }

  // The Close Batch page's rule for data blocks (the page is the current one).
  void SetCloseBatchMode(bool on) { close_batch_mode_ = on; }

  // Runs one exchange or one parse of a reply. A kavron::Error it throws is a failure
  // of the exchange (its message kept as the window's error display shows it); a reply
  // that raised no count and showed no error answer is one that holds no answer.
  void HandleReply(const std::function<void()>& exchange);

  // A message the window shows in a box of its own (not the reply parser's).
  void ShowMessage(const std::string& message) { messages_.push_back(message); }

  int Accepted() const { return accepted_; }
  int Declined() const { return declined_; }
  int ErrorAnswers() const { return error_answers_; }
  const std::vector<std::string>& Messages() const { return messages_; }
  // The response grid, taken out of the host, while the window would show it; none
  // before.
  std::optional<MemoryGrid> TakeShownResponseGrid();
  const std::vector<std::string>& LogLines() const { return log_.Lines(); }

  ExitCode Outcome() const;

 private:
  ConnectionSettings settings_;
  Log log_;
  MemoryGrid grid_;
  std::int32_t reply_count_ = 0;
  bool close_batch_mode_ = false;
  bool response_shown_ = false;
  int accepted_ = 0;
  int declined_ = 0;
  int error_answers_ = 0;
  int failures_ = 0;  // exchanges that failed, replies without an answer included
  std::vector<std::string> messages_;
};

}  // namespace kavron::cli
