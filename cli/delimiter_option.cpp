#include "cli/delimiter_option.h"

#include <CLI/CLI.hpp>

namespace kavron::cli {

void AddDelimiterOption(CLI::App& command, std::string& value) {
  value = "comma";
  command
      .add_option("--delimiter", value,
                  "the delimiter between fields: comma, tab, or one character (\"Other Delimited\")")
      ->type_name("comma|tab|C")
      ->capture_default_str()
      ->check([](const std::string& text) {
        if (text == "comma" || text == "tab") return std::string();
        if (text.size() == 1 && text != "\r" && text != "\n") return std::string();
        return std::string("comma, tab or one character (not a line end)");
      });
}

char DelimiterNamed(std::string_view value) {
  if (value == "tab") return '\t';
  if (value == "comma") return ',';
  return value.front();
}

}  // namespace kavron::cli
