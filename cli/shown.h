#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.h"
#include "cli/grid_output.h"

namespace kavron::cli {

// A count the window shows beside its grid: a status bar panel or a label.
struct ShownCount {
  std::string_view key;    // its name in the JSON output
  std::string_view label;  // the window's caption of it
  long long value = 0;
};

// What a command shows when it ends, as the window would: its grid (none when the
// window shows none) with the columns it pads to align them, the counts beside it, the
// caption of the grid's panel while the grid is hidden, and the messages of the boxes it
// would have shown, in order. answered says whether there was anything to count: not
// when the only exchange failed or was answered with an error, nor when a batch run
// handled no record; then the counts and the caption would say what did not happen.
struct Shown {
  std::optional<MemoryGrid> grid;
  std::vector<int> padded_columns;
  std::vector<ShownCount> counts;
  std::string status;
  std::vector<std::string> messages;
  bool answered = true;
};

// With --format json one JSON object on standard output: {"rows": [{...}...] (the grid's
// rows as objects, WriteJsonObjects), one member per count, "status" when there is one
// and the command was answered, "errors": [...]}. Otherwise the grid in the format on
// standard output, nothing else; then each message on standard error (PrintMessage),
// and when the command was answered and the console is not quiet, the status as a
// message and one line "<label>: <value>" per count.
void PrintShown(Console& console, OutputFormat format, const Shown& shown);

// A message of the windows for a terminal: their CR LF line breaks as LF.
std::string TerminalText(std::string_view message);

}  // namespace kavron::cli
