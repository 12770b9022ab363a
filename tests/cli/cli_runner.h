#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/kavron_command.h"

// kavron run in-process, as a user runs it from a shell.
namespace kavron::testing {

struct CliRun {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs "kavron args..." with standard output and error captured; out_is_terminal
// stands for a terminal on standard output (the table by default).
inline CliRun RunCli(const std::vector<std::string>& args, bool out_is_terminal = false) {
  std::vector<const char*> argv = {"kavron"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  cli::Console console{.out = out, .err = err, .out_is_terminal = out_is_terminal, .err_is_terminal = false};
  CliRun run;
  run.exit_code = cli::RunKavron(static_cast<int>(argv.size()), argv.data(), console,
                                 {.installed = false, .client_program = "/nonexistent/kavron_client"});
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace kavron::testing
