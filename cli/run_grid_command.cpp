/*
 * Gives a command that ends in a grid its common course: parsing only stores a closure in
 * context.run, and calling that later runs the body, prints its result and returns the exit code.
 * A UsageError or Error becomes a message and kBadUsage.
 */
#include <CLI/CLI.hpp>
#include <ostream>

#include "cli/command_context.h"
#include "cli/common_options.h"
#include "cli/exit_codes.h"
#include "cli/usage_error.h"
#include "log/log_file.h"
#include "platform/error.h"

namespace kavron::cli {

namespace {

int RunGridCommand(Console& console, const OutputOptions& output, const std::function<CommandResult()>& body) {
  const auto fail = [&console](const char* message) {
    PrintMessage(console.err, message);
    return kBadUsage;
  };
  console.quiet = output.quiet;
  CommandResult result;
  try {
    // Writes an empty log first, so that a path that cannot be written stops the command before
    // body sends anything.
    if (!output.log_file.empty()) SaveLogFile({}, output.log_file);
    result = body();
  } catch (const UsageError& error) {
    return fail(error.what());
  } catch (const Error& error) {
    return fail(error.what());
  }
  // Printed before the log is saved, so a failed save still leaves the result shown.
  PrintShown(console, ChosenFormat(output, console.out_is_terminal), result.shown);
  try {
    if (!output.log_file.empty()) SaveLogFile(result.log, output.log_file);
  } catch (const Error& error) {
    return fail(error.what());
  }
  return result.exit_code;
}

}  // namespace

void RunsGridCommand(CLI::App& command, CommandContext& context, const OutputOptions& output,
                     std::function<CommandResult()> body) {
  // output is held by reference, so its owner must live until context.run has been called.
  command.callback([&context, &output, body = std::move(body)] {
    context.run = [&context, &output, body] { return RunGridCommand(context.console, output, body); };
  });
}

}  // namespace kavron::cli
