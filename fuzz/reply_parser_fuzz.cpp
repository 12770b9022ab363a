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
#include "tests/support/recording_reply_host.h"

namespace {

using kavron::fuzz::Require;

using Window = kavron::testing::RecordingReplyHost<>;

void Parse(Window& window, std::string_view reply) {
  ++window.reply_count;  // as each transaction does before its reply comes
  window.log.clear();
  window.errors.clear();
  kavron::ParseReply(window, reply);

  std::string logged;
  for (const std::string& piece : window.log) logged += piece;
  Require(reply.starts_with(logged), "the logged pieces are the reply's text from its start", logged);
  if (window.errors.empty()) {
    Require(window.grid.Visible(), "the grid is shown");
    Require(window.grid.SelectedRow() == window.grid.RowCount() - 1, "the last row is selected");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = kavron::fuzz::AsText(data, size);
  const std::size_t nul = input.find('\0');
  const std::string_view first = input.substr(0, nul);
  const std::string_view second = nul == std::string_view::npos ? input : input.substr(nul + 1);
  for (const bool close_batch_mode : {false, true}) {
    Window window;
    window.reply_count = 0;
    window.close_batch_mode = close_batch_mode;
    Parse(window, first);
    Parse(window, second);
  }
  return 0;
}
