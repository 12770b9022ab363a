#pragma once

#include "cli/cli_host.h"
#include "cli/command_context.h"

namespace kavron::cli {

// How a command ends that shows the response grid: the grid as the window shows it,
// the counts of its status bar ("Accepted", "Declined/Error"), the error messages, the
// log, and the exit status the replies give. Answered when a reply was counted (accepted
// or declined). The grid is taken out of the host.
CommandResult ResponseResult(CliHost& host);

}  // namespace kavron::cli
