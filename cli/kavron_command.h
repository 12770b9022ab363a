#pragma once

#include <memory>

#include "cli/console.h"
#include "core/settings_location.h"

namespace CLI {
class App;
}

namespace kavron::cli {

struct CommandContext;

// kavron's command line: its commands and options, whose callbacks leave the chosen
// command's work in context.run.
std::unique_ptr<CLI::App> KavronCommandLine(CommandContext& context);

// The program kavron: reads its command line (argv[0] its name), runs the subcommand
// it names and returns the exit status (cli/exit_codes.h). copy says how the program
// was built, and so where the client's settings file lies.
int RunKavron(int argc, const char* const* argv, Console& console, const ProgramCopy& copy);

}  // namespace kavron::cli
