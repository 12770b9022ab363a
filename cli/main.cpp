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
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
  // KAVRON_INSTALLED and KAVRON_CLIENT_FOLDER (the client's folder in the build, from
  // this program's) come from the build.
  const kavron::ProgramCopy copy{
      .installed = KAVRON_INSTALLED == 1,
      .client_program = (program.parent_path() / KAVRON_CLIENT_FOLDER / "kavron_client").lexically_normal()};
  const int code = kavron::cli::RunKavron(argc, argv, console, copy);
  // A run that Ctrl-C (or SIGTERM, SIGHUP) cancelled ends as the signal ends a program,
  // its work saved, so that a shell running a script stops the script too.
  if (kavron::cli::IsStoppedStatus(code)) kavron::cli::EndAsStopped(code);
  return code;
}
