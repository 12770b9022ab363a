/*
 * Sorts each gateway exchange into counts and kept messages, from which Outcome derives the exit
 * code.
 */
#include "cli/cli_host.h"

#include "platform/error.h"

namespace kavron::cli {

void CliHost::ShowErrorAnswer(const std::string& message) {
  ++error_answers_;
  messages_.push_back(message);
}

void CliHost::HandleReply(const std::function<void()>& exchange) {
  // A rise in any of the three counts proves an answer came; an unchanged sum means none did.
  const int answers_before = accepted_ + declined_ + error_answers_;
  try {
    exchange();
  } catch (const Error& error) {
    ++failures_;
    messages_.emplace_back(error.what());
    return;
  }
  if (accepted_ + declined_ + error_answers_ == answers_before) {
    ++failures_;
    messages_.emplace_back(kNoAnswer);
  }
}

std::optional<MemoryGrid> CliHost::TakeShownResponseGrid() {
  if (!response_shown_) return std::nullopt;
  return std::move(grid_);
}

// The gravest result decides: one failure outweighs any number of declines.
ExitCode CliHost::Outcome() const {
  if (failures_ > 0) return kExchangeFailed;
  if (error_answers_ > 0) return kErrorAnswer;
  if (declined_ > 0) return kSomeDeclined;
  return kAllApproved;
}

}  // namespace kavron::cli
