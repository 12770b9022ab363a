// The reply parser over the in-memory grid: two replies parsed one after the other on
// one grid, as a series of transactions does, with the close-batch page off and on.
// The pieces it logs are the reply's text from its start, in order; a reply that is no
// error answer leaves the grid visible with its last row selected.
//
// Input: the first reply, NUL, the second; without a NUL both replies are the input.
#include <string>
#include <vector>

#include "core/reply_parser.h"
#include "fuzz/fuzz_support.h"
#include "grid/memory_grid.h"

namespace {

using kavron::fuzz::Require;

class Window : public kavron::ReplyHost {
 public:
  explicit Window(bool close_batch_mode) : close_batch_mode_(close_batch_mode) {}

  void Parse(std::string_view reply) {
    ++reply_count_;  // as each transaction does before its reply comes
    log_.clear();
    error_answers_ = 0;
    kavron::ParseReply(*this, reply);

    std::string logged;
    for (const std::string& piece : log_) logged += piece;
    Require(reply.starts_with(logged), "the logged pieces are the reply's text from its start", logged);
    if (error_answers_ == 0) {
      Require(grid_.Visible(), "the grid is shown");
      Require(grid_.SelectedRow() == grid_.RowCount() - 1, "the last row is selected");
    }
  }

  kavron::Grid& ResponseGrid() override { return grid_; }
  std::int32_t ReplyCount() const override { return reply_count_; }
  void SetReplyCount(std::int32_t count) override { reply_count_ = count; }
  bool CloseBatchMode() const override { return close_batch_mode_; }
  bool LogResultXml() const override { return true; }
  void RaiseAcceptedCount() override {}
  void RaiseDeclinedCount() override {}
  void AppendLog(std::string line) override { log_.push_back(std::move(line)); }
  void ShowErrorAnswer(const std::string&) override { ++error_answers_; }
  void ProcessEvents() override {}
  void ShowResponsePanel() override {}

 private:
  kavron::MemoryGrid grid_;
  std::int32_t reply_count_ = 0;
  bool close_batch_mode_;
  std::vector<std::string> log_;
  int error_answers_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = kavron::fuzz::AsText(data, size);
  const std::size_t nul = input.find('\0');
  const std::string_view first = input.substr(0, nul);
  const std::string_view second = nul == std::string_view::npos ? input : input.substr(nul + 1);
  for (const bool close_batch_mode : {false, true}) {
    Window window(close_batch_mode);
    window.Parse(first);
    window.Parse(second);
  }
  return 0;
}
