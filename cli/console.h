#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace kavron::cli {

// Where one run of the program writes, and whether each stream is a terminal: that
// picks the default output format and whether progress is drawn as a bar. quiet
// (--quiet) leaves the messages alone on standard error: no progress, no counts.
struct Console {
  std::ostream& out;
  std::ostream& err;
  bool out_is_terminal = false;
  bool err_is_terminal = false;
  bool quiet = false;
};

// What begins every line of a message on standard error, as a Unix tool names itself
// in what it says, so that a script's log tells whose message a line is.
inline constexpr std::string_view kMessagePrefix = "kavron: ";

// message as standard error shows it: each of its lines (the windows' CR LF breaks as
// LF) after kMessagePrefix, an empty line as the prefix alone; no line end after the last.
std::string MessageText(std::string_view message);

// MessageText(message) and a line end on err.
void PrintMessage(std::ostream& err, std::string_view message);

}  // namespace kavron::cli
