// kavron inspect: lays out saved replies as the windows would, with the very same
// parser, for a look at why a reply shows as it does.
#include <CLI/CLI.hpp>
#include <memory>

#include "app/logic/reply_parser.h"
#include "cli/cli_host.h"
#include "cli/command_context.h"
#include "cli/common_options.h"
#include "cli/response_shown.h"
#include "platform/read_file.h"

namespace kavron::cli {

namespace {

struct InspectReplyCommand {
  OutputOptions output;
  std::vector<std::string> files;
  bool close_batch = false;
};

// Each file one reply text, parsed in turn as successive submissions parse theirs
// (the first writes the header row), or with --close-batch as successive batch
// closes on the Close Batch page.
CommandResult RunInspectReply(const InspectReplyCommand& c) {
  std::vector<std::string> replies;
  for (const std::string& file : c.files) replies.push_back(ReadRegularFile(file));

  ConnectionSettings settings;
  settings.log_result_xml = !c.output.log_file.empty();
  CliHost host(settings);
  host.SetCloseBatchMode(c.close_batch);
  for (const std::string& reply : replies) {
    host.SetReplyCount(c.close_batch ? 1 : host.ReplyCount() + 1);
    host.HandleReply([&] { ParseReply(host, reply); });
  }
  return ResponseResult(host);
}

void AddInspectReplyCommand(CLI::App& inspect, CommandContext& context) {
  auto c = std::make_shared<InspectReplyCommand>();
  CLI::App* command = inspect.add_subcommand("reply", "Lays out saved replies in the response grid.");
  command->footer(
      "Each FILE holds one reply text, as the gateway answered it: the typed path's result text (<reply>...) or "
      "the raw path's whole envelope. The replies are laid out in the response grid as successive submissions "
      "would lay them out, the first writing the header row, by the window's own reply parser; the grid goes "
      "to standard output. The counts and any message the window would show go to standard error, or into the "
      "output with --format json. The exit status is that of the replies (kavron --help).");
  command->add_option("FILE", c->files, "a saved reply text")->type_name("FILE")->required();
  command->add_flag("--close-batch", c->close_batch,
                    "as batch closes on the Close Batch page: the data block is one column, and each reply "
                    "starts the grid afresh");
  AddOutputOptions(*command, c->output);
  RunsGridCommand(*command, context, c->output, [c] { return RunInspectReply(*c); });
}

}  // namespace

void AddInspectCommand(CLI::App& app, CommandContext& context) {
  CLI::App* inspect = app.add_subcommand("inspect", "Lays out saved replies exactly as the windows would.");
  inspect->footer("Commands: inspect reply FILE...");
  AddInspectReplyCommand(*inspect, context);
}

}  // namespace kavron::cli
