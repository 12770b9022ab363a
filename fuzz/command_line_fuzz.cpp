// kavron's command line: the arguments are made ready for the parser (an empty value
// after "--name=" given its own argument), then parsed. The preparation only ever
// splits an "--name=" of an option that takes a value into "--name" and "", leaves every
// other argument as it is and in its place, and refuses nothing but an empty value of a
// flag; the parser then fails with nothing but its own usage errors. Nothing is run.
//
// Input: the arguments, NUL between them.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_context.h"
#include "cli/empty_values.h"
#include "cli/kavron_command.h"
#include "fuzz/fuzz_support.h"

namespace {

using kavron::fuzz::Require;

// args as rewritten: the same arguments in order, an "--name=" possibly split in two.
bool OnlySplitsEmptyValues(const std::vector<std::string>& args, const std::vector<std::string>& rewritten) {
  std::size_t j = 0;
  for (const std::string& arg : args) {
    if (j < rewritten.size() && rewritten[j] == arg) {
      ++j;
    } else if (arg.size() > 3 && arg.starts_with("--") && arg.back() == '=' && j + 1 < rewritten.size() &&
               rewritten[j] + "=" == arg && rewritten[j + 1].empty()) {
      j += 2;
    } else {
      return false;
    }
  }
  return j == rewritten.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args = {"kavron"};
  if (size > 0) {
    for (const std::string_view piece : kavron::fuzz::SplitAtNul(kavron::fuzz::AsText(data, size))) {
      args.emplace_back(piece);
    }
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());

  std::ostringstream out;
  std::ostringstream err;
  kavron::cli::Console console{.out = out, .err = err, .out_is_terminal = false, .err_is_terminal = false};
  kavron::cli::CommandContext context{.console = console, .program_copy = {}, .today = {}, .run = {}};
  const std::unique_ptr<CLI::App> app = kavron::cli::KavronCommandLine(context);
  std::vector<std::string> rewritten;
  try {
    rewritten = kavron::cli::WithEmptyValuesSeparated(*app, std::span(argv).subspan(1));
  } catch (const CLI::ArgumentMismatch& refused) {
    Require(std::string(refused.what()).find("= gives an empty value to a flag") != std::string::npos,
            "only an empty value of a flag is refused", refused.what());
    return 0;
  }
  Require(OnlySplitsEmptyValues({args.begin() + 1, args.end()}, rewritten), "only empty values are split off");
  std::reverse(rewritten.begin(), rewritten.end());
  try {
    app->parse(std::move(rewritten));
  } catch (const CLI::ParseError&) {
  }
  return 0;
}
