#pragma once

#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace kavron::cli {

// --delimiter comma|tab|C: the comma (the default), the TAB character, or any one
// character but a line end ("Other Delimited").
void AddDelimiterOption(CLI::App& command, std::string& value);

// The delimiter a checked --delimiter value names.
char DelimiterNamed(std::string_view value);

}  // namespace kavron::cli
