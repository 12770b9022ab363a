#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/shown.h"
#include "core/settings_location.h"

namespace CLI {
class App;
}

namespace kavron::cli {

// What the subcommands share while the command line is read: where they write, how
// the program was built (which says where the client's settings file lies), today's
// date (for the defaults that follow it) and, once the line is read, the chosen
// subcommand's work.
struct CommandContext {
  Console& console;
  ProgramCopy program_copy;
  std::tm today{};
  std::function<int()> run;
};

// How a command that shows a grid ends: what it shows, the run's log, its exit status.
struct CommandResult {
  Shown shown;
  std::vector<std::string> log;
  int exit_code = 0;
};

struct OutputOptions;

// Makes body the work of command, once the line names it, as a command that shows a
// grid: the --log file is made first (so that one that cannot be written stops the
// command before anything is sent), then body runs, what it shows is printed in the
// chosen format and the log written. A UsageError or kavron::Error that body lets
// through is shown on standard error and gives kBadUsage. output must live as long as
// body (a member of what body holds).
void RunsGridCommand(CLI::App& command, CommandContext& context, const OutputOptions& output,
                     std::function<CommandResult()> body);

void AddTransactionCommand(CLI::App& app, CommandContext& context);
void AddCloseBatchCommand(CLI::App& app, CommandContext& context);
void AddReportCommand(CLI::App& app, CommandContext& context);
void AddTestDataCommand(CLI::App& app, CommandContext& context);
void AddBatchCommand(CLI::App& app, CommandContext& context);
void AddInspectCommand(CLI::App& app, CommandContext& context);
// kavron help [COMMAND...]: the help of app, or of the command the words name. app must
// outlive the command's work.
void AddHelpCommand(CLI::App& app, CommandContext& context);

}  // namespace kavron::cli
