/*
 * Prints a command's result in one of two ways. JSON puts everything into a single object on
 * standard output and returns early, so quiet has no effect on it. The other formats keep standard
 * output to the grid alone, for use in pipes, and send messages, status and counts to standard
 * error.
 */
#include "cli/shown.h"

#include <ostream>

#include "cli/json_text.h"
#include "platform/text.h"

namespace kavron::cli {

std::string TerminalText(std::string_view message) { return text::ReplaceAll(message, "\r\n", "\n"); }

void PrintShown(Console& console, OutputFormat format, const Shown& shown) {
  if (format == OutputFormat::kJson) {
    console.out << "{\"rows\":";
    // Without a grid "rows" is still an array, an empty one.
    if (shown.grid) {
      WriteJsonObjects(console.out, *shown.grid, shown.padded_columns);
    } else {
      console.out << "[]";
    }
    std::string json;
    // Each member brings its own leading comma, since "rows" always stands before it.
    for (const ShownCount& count : shown.counts) {
      json += ",";
      json += JsonString(count.key);
      json += ":" + std::to_string(count.value);
    }
    if (shown.answered && !shown.status.empty()) json += ",\"status\":" + JsonString(shown.status);
    json += ",\"errors\":[";
    for (std::size_t i = 0; i < shown.messages.size(); ++i) {
      if (i > 0) json += ",";
      json += JsonString(shown.messages[i]);
    }
    json += "]}";
    console.out << json << '\n';
    return;
  }
  if (shown.grid) {
    switch (format) {
      case OutputFormat::kTsv:
        WriteTsv(console.out, *shown.grid);
        break;
      case OutputFormat::kCsv:
        WriteCsv(console.out, *shown.grid, shown.padded_columns);
        break;
      case OutputFormat::kTable:
        WriteTable(console.out, *shown.grid);
        break;
      case OutputFormat::kJson:
        break;
    }
  }
  // Flushed so that the grid comes ahead of the messages when both streams end at one terminal.
  console.out.flush();
  for (const std::string& message : shown.messages) PrintMessage(console.err, message);
  if (!shown.answered || console.quiet) return;
  if (!shown.status.empty()) PrintMessage(console.err, shown.status);
  for (const ShownCount& count : shown.counts) console.err << count.label << ": " << count.value << '\n';
}

}  // namespace kavron::cli
