#include "cli/kavron_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ctime>
#include <ostream>
#include <span>

#include "build_constants.h"
#include "cli/command_context.h"
#include "cli/empty_values.h"
#include "cli/exit_codes.h"
#include "cli/help_formatter.h"

namespace kavron::cli {

namespace {

constexpr const char* kFooter =
    "Exit status:\n"
    "  0   every reply approved (a report came, with records or none; a file\n"
    "      written)\n"
    "  1   some reply declined\n"
    "  2   the gateway answered with an error (\"Transaction Error: ...\")\n"
    "  3   a transport failure, a SOAP fault, or a reply that holds no answer or no\n"
    "      report\n"
    "  64  bad usage: an unknown option, a file that cannot be read or written, a\n"
    "      value the request cannot carry (a Site ID that is no whole number on the\n"
    "      typed path, a password or key that cannot be unprotected, a batch line\n"
    "      that does not fit or names no credit card charge type)\n"
    "  130 a batch run cancelled by Ctrl-C (the records handled left the file)\n"
    "A batch run's status is the highest of its records'.\n"
    "\n"
    "Files:\n"
    "  kavron reads the desktop client's settings file and never writes it:\n"
    "  without --settings, for the installed program\n"
    "  ~/.config/kavron/kavron_client.INI (in $XDG_CONFIG_HOME/kavron when that is\n"
    "  set), and for a copy built to run from its build folder the\n"
    "  kavron_client.INI beside that folder's client. While the client has not\n"
    "  written it, the defaults apply. A file --settings names must exist and be\n"
    "  readable (else status 64). The key that unprotects its passwords and keys\n"
    "  lies in ~/.local/share/kavron (in $XDG_DATA_HOME/kavron when that is set).\n"
    "\n"
    "  HTTPS always verifies the server's certificate against the system's\n"
    "  certificate authorities and the file CABUNDLE names. While CABUNDLE is\n"
    "  empty, connections to 127.0.0.1, [::1] and localhost also trust the CA\n"
    "  that kavron_sandbox makes, ~/.local/share/kavron/sandbox/ca.pem (in\n"
    "  $XDG_DATA_HOME/kavron/sandbox when that is set), so a local sandbox\n"
    "  answers over HTTPS with nothing set. Every other host is checked against\n"
    "  the system's authorities and CABUNDLE alone.\n"
    "\n"
    "Environment:\n"
    "  https_proxy (else HTTPS_PROXY) names the proxy for https URLs, http_proxy\n"
    "  (never HTTP_PROXY) the one for http URLs, all_proxy (else ALL_PROXY) the one\n"
    "  for both where theirs is not set, as libcurl reads them. no_proxy (else\n"
    "  NO_PROXY) lists the hosts reached directly, separated by commas: \"*\" for\n"
    "  all, a name (example.com also covers www.example.com), an address or a\n"
    "  network (10.0.0.0/8), matched against the host as the URL writes it, never\n"
    "  looked up: localhost does not cover 127.0.0.1.\n"
    "\n"
    "Run kavron COMMAND --help for the options of a command.";

std::tm Today() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return today;
}

}  // namespace

std::unique_ptr<CLI::App> KavronCommandLine(CommandContext& context) {
  auto app = std::make_unique<CLI::App>(
      "Runs the Kavron card-payment gateway's transactions, batch closes, reports, batch files and test data "
      "files from the command line, with the desktop client's settings, requests, paths, reply parser, report "
      "layout, batch format and log masking.",
      "kavron");
  app->formatter(std::make_shared<HelpFormatter>());  // before the subcommands, which take it over
  app->set_version_flag("--version", std::string("kavron ") + build::kVersion);
  app->set_help_all_flag("--help-all", "Print the help of every command and exit");
  AddTransactionCommand(*app, context);
  AddCloseBatchCommand(*app, context);
  AddReportCommand(*app, context);
  AddBatchCommand(*app, context);
  AddInspectCommand(*app, context);
  AddTestDataCommand(*app, context);
  app->footer(kFooter);  // after the subcommands, which would take it over
  return app;
}

int RunKavron(int argc, const char* const* argv, Console& console, const ProgramCopy& copy) {
  CommandContext context{.console = console, .program_copy = copy, .today = Today(), .run = {}};
  const std::unique_ptr<CLI::App> app = KavronCommandLine(context);
  try {
    std::vector<std::string> args =
        WithEmptyValuesSeparated(*app, std::span(argv, static_cast<std::size_t>(std::max(argc, 1))).subspan(1));
    std::reverse(args.begin(), args.end());  // as the parser reads them
    app->parse(std::move(args));
  } catch (const CLI::ParseError& error) {
    const int code = app->exit(error, console.out, console.err);
    return code == 0 ? kAllApproved : kBadUsage;
  }
  if (!context.run) {  // no command, or "inspect" alone
    console.err << "A command is required\nRun with --help or --help-all for more information.\n";
    return kBadUsage;
  }
  return context.run();
}

}  // namespace kavron::cli
