// kavron: the Kavron gateway's transactions, batch closes, reports, batch runs and test
// data from the command line, over the desktop client's Qt-free core.
#include <unistd.h>

#include <iostream>

#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/kavron_command.h"

int main(int argc, char** argv) {
  kavron::cli::Console console{.out = std::cout,
                               .err = std::cerr,
                               .out_is_terminal = ::isatty(STDOUT_FILENO) == 1,
                               .err_is_terminal = ::isatty(STDERR_FILENO) == 1};
  std::error_code ignored;
  const int code =
      kavron::cli::RunKavron(argc, argv, console, std::filesystem::read_symlink("/proc/self/exe", ignored));
  // A run that Ctrl-C cancelled ends as SIGINT ends a program, its work saved, so that a
  // shell running a script stops the script too.
  if (code == kavron::cli::kInterrupted) kavron::cli::EndAsInterrupted();
  return code;
}
