#pragma once

#include <span>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace kavron::cli {

// The command line args (argv without the program's name) as app's parser is to read it.
// The parser takes the argument after "--name=" for the value when nothing follows the
// "=" ("--reference= --type=Credit" gave the reference "--type=Credit"), so each
// "--name=" of an option that takes a value becomes "--name" and an empty argument: the
// empty value it says. A flag written so gets no value to read and is refused: throws
// CLI::ArgumentMismatch naming it. Arguments the parser reads as the values of the option
// before them, and all after "--", stay as they are; so does a name app does not know,
// which its parser reports.
std::vector<std::string> WithEmptyValuesSeparated(const CLI::App& app, std::span<const char* const> args);

}  // namespace kavron::cli
