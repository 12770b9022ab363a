/*
 * Registers --delimiter and converts between its text and the character it names. DelimiterNamed
 * refuses nothing itself, so it relies on the check made while parsing.
 */
#include "cli/delimiter_option.h"

#include <CLI/CLI.hpp>

namespace kavron::cli {

void AddDelimiterOption(CLI::App& command, std::string& value, EmptyDelimiter empty) {
  // Set before the option is added, so that capture_default_str shows it in the help and it stands
  // when the option is left out.
  value = "comma";
  command
      .add_option("--delimiter", value,
                  empty == EmptyDelimiter::kComma
                      ? "the delimiter between fields: comma, tab, or a character (\"Other Delimited\": of a longer "
                        "text its first; none, the comma)"
                      : "the delimiter between fields: comma, tab, or a character (\"Other Delimited\": of a longer "
                        "text its first)")
      ->type_name("comma|tab|C")
      ->capture_default_str()
      ->check([empty](const std::string& text) {
        // Handled first, because front() below needs a character.
        if (text.empty()) {
          return empty == EmptyDelimiter::kComma
                     ? std::string()
                     : std::string(
                           "an empty value names no delimiter: give the one the file was written with "
                           "(comma, tab or the character)");
        }
        if (text == "comma" || text == "tab") return std::string();
        if (text.front() != '\r' && text.front() != '\n') return std::string();
        return std::string("comma, tab or a character that is not a line end");
      });
}

char DelimiterNamed(std::string_view value) {
  // The words are tested before the first character is taken, or "tab" would give 't'.
  if (value == "tab") return '\t';
  if (value == "comma" || value.empty()) return ',';
  return value.front();
}

// DelimiterNamed turns the result back into the same character.
std::string DelimiterOptionValue(char delimiter) {
  if (delimiter == '\t') return "tab";
  if (delimiter == ',') return "comma";
  return std::string(1, delimiter);
}

}  // namespace kavron::cli
