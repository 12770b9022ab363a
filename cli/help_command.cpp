// kavron help [COMMAND]: the help of kavron or of a command, as --help prints it, for
// those who ask a program the way git and go are asked.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "cli/command_context.h"
#include "cli/exit_codes.h"

namespace kavron::cli {

namespace {

// The command of app that words name ("batch", "run"), its help on standard output.
int PrintHelp(const CLI::App& app, const std::vector<std::string>& words, Console& console) {
  const CLI::App* command = &app;
  std::string path = app.get_name();
  for (const std::string& word : words) {
    const std::vector<const CLI::App*> found =
        command->get_subcommands([&word](const CLI::App* sub) { return sub->get_name() == word; });
    if (found.empty()) {
      std::string names;
      for (const CLI::App* sub : command->get_subcommands({})) names += (names.empty() ? "" : ", ") + sub->get_name();
      PrintMessage(console.err, "help: \"" + path + " " + word + "\" is no command; those of " + path + ": " + names);
      return kBadUsage;
    }
    command = found.front();
    path += " " + word;
  }
  console.out << command->get_formatter()->make_help(command, path, CLI::AppFormatMode::Normal);
  return kAllApproved;
}

}  // namespace

void AddHelpCommand(CLI::App& app, CommandContext& context) {
  CLI::App* command = app.add_subcommand("help", "Prints the help of kavron, or of a command.");
  command->footer(
      "COMMAND is the command as kavron runs it (transaction, report, batch run, ...); without one, kavron's own "
      "help. kavron help batch run prints what kavron batch run --help prints.");
  auto words = std::make_shared<std::vector<std::string>>();
  command->add_option("COMMAND", *words, "the command")->type_name("COMMAND");
  command->callback([&app, words, &context] {
    context.run = [&app, words, &context] { return PrintHelp(app, *words, context.console); };
  });
}

}  // namespace kavron::cli
