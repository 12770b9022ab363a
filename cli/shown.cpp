#include "cli/shown.h"

#include <ostream>

#include "cli/json_text.h"
#include "platform/text.h"

namespace kavron::cli {

std::string TerminalText(std::string_view message) { return text::ReplaceAll(message, "\r\n", "\n"); }

void PrintShown(Console& console, OutputFormat format, const Shown& shown) {
  if (format == OutputFormat::kJson) {
    console.out << "{\"grid\":";
    if (shown.grid) {
      WriteJsonRows(console.out, *shown.grid);
    } else {
      console.out << "[]";
    }
    std::string json;
    for (const ShownCount& count : shown.counts) {
      json += ",";
      json += JsonString(count.key);
      json += ":" + std::to_string(count.value);
    }
    if (!shown.status.empty()) json += ",\"status\":" + JsonString(shown.status);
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
        WriteCsv(console.out, *shown.grid);
        break;
      case OutputFormat::kTable:
        WriteTable(console.out, *shown.grid);
        break;
      case OutputFormat::kJson:
        break;
    }
  }
  console.out.flush();
  for (const std::string& message : shown.messages) console.err << TerminalText(message) << '\n';
  if (!shown.status.empty()) console.err << shown.status << '\n';
  for (const ShownCount& count : shown.counts) console.err << count.label << ": " << count.value << '\n';
}

}  // namespace kavron::cli
