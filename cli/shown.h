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
// window shows none), the counts beside it, the caption of the grid's panel while the
// grid is hidden, and the messages of the boxes it would have shown, in order.
struct Shown {
  std::optional<MemoryGrid> grid;
  std::vector<ShownCount> counts;
  std::string status;
  std::vector<std::string> messages;
};

// With --format json one JSON object on standard output: {"grid": [[...]...], one
// member per count, "status" when there is one, "errors": [...]}. Otherwise the grid
// in the format on standard output, nothing else; then the messages, the status and
// one line "<label>: <value>" per count on standard error.
void PrintShown(Console& console, OutputFormat format, const Shown& shown);

// A message of the windows for a terminal: their CR LF line breaks as LF.
std::string TerminalText(std::string_view message);

}  // namespace kavron::cli
