#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kavron {

// The client's command line: --help, --version and --settings FILE.
struct ClientCommandLine {
  std::filesystem::path settings_file;  // --settings FILE made absolute; empty for the program's own file

  // Set when the program is to exit instead of opening its window: 0 after --help
  // or --version, the parser's code for a line it cannot use.
  std::optional<int> exit_code;
  std::string output;  // for standard output: the help or the version
  std::string errors;  // for standard error: what is wrong with the line
};

// Reads the program's arguments (its name first). The window system's own options
// (-platform, -style and the like) are unknown here, so they give an error until
// QApplication has taken them out of the arguments; --help and --version are
// answered all the same.
ClientCommandLine ReadClientCommandLine(int argc, const char* const* argv);

}  // namespace kavron
