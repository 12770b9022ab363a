/*
 * Gathers what the gateway's replies left in the host into one CommandResult; with no reply
 * counted, answered is false and PrintShown writes no count lines to standard error.
 */
#include "cli/response_shown.h"

namespace kavron::cli {

CommandResult ResponseResult(CliHost& host) {
  CommandResult result;
  result.shown.grid = host.TakeShownResponseGrid();
  result.shown.counts = {{"accepted", "Accepted", host.Accepted()}, {"declined", "Declined/Error", host.Declined()}};
  result.shown.messages = host.Messages();
  result.shown.answered = host.Accepted() + host.Declined() > 0;
  result.log = host.LogLines();
  result.exit_code = host.Outcome();
  return result;
}

}  // namespace kavron::cli
