// kavron close-batch: closes the open batch, as the Close Batch tab's button does.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli_host.h"
#include "cli/command_context.h"
#include "cli/common_options.h"
#include "cli/gateway_session.h"
#include "cli/response_shown.h"
#include "core/transact_calls.h"

namespace kavron::cli {

namespace {

struct CloseBatchCommand {
  GatewayOptions gateway;
  OutputOptions output;
};

CommandResult RunCloseBatch(const CloseBatchCommand& c, const CommandContext& context) {
  GatewaySession session(c.gateway, !c.output.log_file.empty(), context.program_copy);
  session.RequireReadableSecrets(false);
  CliHost host(session.Connection());
  host.SetCloseBatchMode(true);  // the button is on the Close Batch page
  session.CheckTypedValues(services::kCloseBatch, CloseBatchValues(host.Connection(), ""));
  host.SetReplyCount(1);  // the reply is the first of a fresh response grid
  host.HandleReply([&] { session.gateway().RequestBatchClose(host); });
  return ResponseResult(host);
}

}  // namespace

void AddCloseBatchCommand(CLI::App& app, CommandContext& context) {
  auto c = std::make_shared<CloseBatchCommand>();
  CLI::App* command = app.add_subcommand("close-batch", "Closes the open batch and prints the response grid.");
  command->footer(
      "Closes the open batch of the profile's site as the Close Batch tab's button does (an empty batch number) "
      "and lays the reply out by the Close Batch page's rule: the data block is one column. Output and exit "
      "status as for transaction.");
  AddGatewayOptions(*command, c->gateway);
  AddOutputOptions(*command, c->output);
  RunsGridCommand(*command, context, c->output, [c, &context] { return RunCloseBatch(*c, context); });
}

}  // namespace kavron::cli
