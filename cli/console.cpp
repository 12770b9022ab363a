/*
 * Puts the program's name before each line of a message for standard error; PrintMessage ends with
 * a line feed what MessageText builds.
 */
#include "cli/console.h"

#include <algorithm>
#include <ostream>

#include "platform/text.h"

namespace kavron::cli {

std::string MessageText(std::string_view message) {
  const std::string text = text::ReplaceAll(message, "\r\n", "\n");
  std::string out;
  out.reserve(text.size() + kMessagePrefix.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = std::string_view(text).substr(start, end - start);
    out += line.empty() ? kMessagePrefix.substr(0, kMessagePrefix.size() - 1) : kMessagePrefix;
    out += line;
    // Tested after the line is written, so a closing break still gives a line: "a\n" becomes
    // "kavron: a\nkavron:".
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

void PrintMessage(std::ostream& err, std::string_view message) { err << MessageText(message) << '\n'; }

}  // namespace kavron::cli
