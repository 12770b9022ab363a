#pragma once

#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace kavron::cli {

// What --delimiter "" means, as the windows take an "Other Delimited" with nothing
// typed: the test data generator falls back to the comma; the import window refuses
// to run, since the file's own delimiter is not known.
enum class EmptyDelimiter { kComma, kRefused };

// --delimiter comma|tab|C: the comma (the default), the TAB character, or a character
// ("Other Delimited"); of a longer text the first character is taken, as the windows
// take the first character typed. A line end is refused.
void AddDelimiterOption(CLI::App& command, std::string& value, EmptyDelimiter empty);

// The delimiter a checked --delimiter value names ("" the comma).
char DelimiterNamed(std::string_view value);

// How --delimiter names delimiter: comma, tab or the character itself.
std::string DelimiterOptionValue(char delimiter);

}  // namespace kavron::cli
