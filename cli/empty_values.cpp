#include "cli/empty_values.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string_view>

namespace kavron::cli {

namespace {

// The option whose long name is name, of command or else of the commands above it, as
// the parser goes back up when a command does not know an argument; nullptr for none.
const CLI::Option* LongOption(const CLI::App* command, std::string_view name) {
  for (; command != nullptr; command = command->get_parent()) {
    for (const CLI::Option* option : command->get_options()) {
      if (option->check_lname(std::string(name))) return option;
    }
  }
  return nullptr;
}

// The subcommand named name of command or of the commands above it; nullptr for none.
const CLI::App* Subcommand(const CLI::App* command, const std::string& name) {
  for (; command != nullptr; command = command->get_parent()) {
    const std::vector<const CLI::App*> found =
        command->get_subcommands([&name](const CLI::App* sub) { return sub->check_name(name); });
    if (!found.empty()) return found.front();
  }
  return nullptr;
}

// How many of the arguments after it the parser takes for the option, at least.
int ValuesTaken(const CLI::Option& option) {
  return std::max(0, std::min(option.get_type_size_min(), option.get_items_expected_min()));
}

}  // namespace

std::vector<std::string> WithEmptyValuesSeparated(const CLI::App& app, std::span<const char* const> args) {
  std::vector<std::string> out;
  out.reserve(args.size() + 1);
  const CLI::App* command = &app;
  int values_due = 0;  // arguments still to come that the option before them takes
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (values_due > 0) {
      --values_due;
      out.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (!arg.starts_with("--") || arg.size() == 2) {
      if (const CLI::App* sub = Subcommand(command, std::string(arg))) command = sub;
      out.emplace_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
    const CLI::Option* option = LongOption(command, name);
    if (option == nullptr) {
      out.emplace_back(arg);
      continue;
    }
    if (equals == std::string_view::npos) {
      values_due = ValuesTaken(*option);
      out.emplace_back(arg);
    } else if (equals + 1 < arg.size()) {
      out.emplace_back(arg);
    } else if (option->get_items_expected_max() == 0) {
      throw CLI::ArgumentMismatch("--" + std::string(name) +
                                  "= gives an empty value to a flag, which takes none: write --" + std::string(name) +
                                  " alone, or leave it out");
    } else {
      out.emplace_back(arg.substr(0, equals));
      out.emplace_back();
    }
  }
  return out;
}

}  // namespace kavron::cli
