/*
 * Builds kavron's command line and runs one call of it. KavronCommandLine makes the CLI11 app and
 * has each command add itself to it, in an order that matters, since subcommands take over the
 * formatter and the footer set before them. RunKavron turns the arguments into the form the parser
 * reads and parses them. Help, version and usage errors come back as exceptions and become an exit
 * status; otherwise it calls what the chosen command left in context.run.
 */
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

// The lines are broken by hand. HelpFormatter::make_footer keeps these breaks and the runs of
// blanks, but wraps a line longer than 80 characters, which would spoil the second column, so new
// lines must stay within that. The stop statuses listed have to agree with StoppedStatus, 128 plus
// the signal's number: 129 for SIGHUP (1), 130 for SIGINT (2), 143 for SIGTERM (15).
constexpr const char* kFooter =
    "Run kavron help COMMAND, or kavron COMMAND --help, for the options of a\n"
    "command.\n"
    "\n"
    "Exit status:\n"
    "  0    every reply approved (a report came, with records or none; a file\n"
    "       written)\n"
    "  1    some reply declined\n"
    "  2    the gateway answered with an error (\"Transaction Error: ...\")\n"
    "  3    a transport failure, a SOAP fault, or a reply that holds no answer or\n"
    "       no report\n"
    "  64   bad usage: an unknown option, a file that cannot be read or written, a\n"
    "       value the request cannot carry (a Site ID that is no whole number on\n"
    "       the typed path, a password or key that cannot be unprotected, a batch\n"
    "       line that does not fit or names no credit card charge type)\n"
    "  129  a batch run cancelled by SIGHUP, as by Ctrl-C\n"
    "  130  a batch run cancelled by Ctrl-C (the records handled left the file)\n"
    "  143  a batch run cancelled by SIGTERM, as by Ctrl-C\n"
    "A batch run's status is the highest of its records'.\n"
    "\n"
    "Files:\n"
    "  ~/.config/kavron/kavron_client.INI\n"
    "                      The desktop client's settings file, which kavron reads and\n"
    "                      never writes ($XDG_CONFIG_HOME/kavron when that is set):\n"
    "                      the installed program's. A copy built to run from its\n"
    "                      build folder reads the kavron_client.INI beside that\n"
    "                      folder's client. While the client has not written it, the\n"
    "                      defaults apply. A file --settings names must exist and be\n"
    "                      readable (else status 64).\n"
    "  ~/.local/share/kavron/secret.key\n"
    "                      The key that unprotects the settings file's passwords and\n"
    "                      keys ($XDG_DATA_HOME/kavron when that is set).\n"
    "  ~/.local/state/kavron/journals/\n"
    "                      The run journals of kavron batch run and the import\n"
    "                      window, one per batch file, which tell the lines that an\n"
    "                      earlier run sent ($XDG_STATE_HOME/kavron/journals when\n"
    "                      that is set).\n"
    "  ~/.local/share/kavron/sandbox/ca.pem\n"
    "                      The CA that kavron_sandbox makes (in\n"
    "                      $XDG_DATA_HOME/kavron/sandbox when that is set). HTTPS\n"
    "                      always verifies the server's certificate against the\n"
    "                      system's certificate authorities and the file CABUNDLE\n"
    "                      names. While CABUNDLE is empty, connections to 127.0.0.1,\n"
    "                      [::1] and localhost also trust this CA, so that a local\n"
    "                      sandbox answers over HTTPS with nothing set. Every other\n"
    "                      host is checked against the system's authorities and\n"
    "                      CABUNDLE alone.\n"
    "\n"
    "Environment:\n"
    "  https_proxy, HTTPS_PROXY\n"
    "                      The proxy for https URLs (https_proxy first), as libcurl\n"
    "                      reads the proxy variables.\n"
    "  http_proxy\n"
    "                      The proxy for http URLs (HTTP_PROXY is never read).\n"
    "  all_proxy, ALL_PROXY\n"
    "                      The proxy for both where theirs is not set.\n"
    "  no_proxy, NO_PROXY\n"
    "                      The hosts reached directly, separated by commas: \"*\" for\n"
    "                      all, a name (example.com also covers www.example.com), an\n"
    "                      address or a network (10.0.0.0/8), matched against the\n"
    "                      host as the URL writes it, never looked up: localhost does\n"
    "                      not cover 127.0.0.1.\n"
    "  XDG_CONFIG_HOME\n"
    "                      Where the installed program looks for the settings file\n"
    "                      ($XDG_CONFIG_HOME/kavron); ~/.config when it is not set.\n"
    "  XDG_DATA_HOME\n"
    "                      Where the settings file's key and the sandbox's CA lie\n"
    "                      ($XDG_DATA_HOME/kavron); ~/.local/share when it is not\n"
    "                      set.\n"
    "  XDG_STATE_HOME\n"
    "                      Where the batch runs' journals lie\n"
    "                      ($XDG_STATE_HOME/kavron/journals); ~/.local/state when it\n"
    "                      is not set.";

// What follows a usage error: where the help is.
constexpr const char* kSeeHelp = "Run kavron --help, or kavron help COMMAND, for more information.";

// The local date and time, not UTC. RunKavron takes it once into the context, so that a run that
// passes midnight can keep to one date.
std::tm Today() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return today;
}

// --version on command and every command below it, as on kavron itself.
void AddVersionFlags(CLI::App& command, const std::string& version) {
  // The empty filter yields every subcommand; get_subcommands without an argument would give only
  // those already parsed. The command passed in gets no flag here, so the caller sets it on the
  // topmost one itself.
  for (CLI::App* sub : command.get_subcommands({})) {
    sub->set_version_flag("--version", version);
    AddVersionFlags(*sub, version);
  }
}

}  // namespace

// The callbacks keep references to context, which must therefore outlive the app. The help command
// also keeps a reference to the app, so the app lives on the heap, where its address stays the
// same when the pointer is handed on.
std::unique_ptr<CLI::App> KavronCommandLine(CommandContext& context) {
  auto app = std::make_unique<CLI::App>(
      "Runs the Kavron card-payment gateway's transactions, batch closes, reports, batch files and test data "
      "files from the command line, with the desktop client's settings, requests, paths, reply parser, report "
      "layout, batch format and log masking.",
      "kavron");
  const std::string version = std::string("kavron ") + build::kVersion;
  app->formatter(std::make_shared<HelpFormatter>());  // before the subcommands, which take it over
  // Replaces CLI11's own text for a failed parse: the error first, then a line that says where the
  // help is. app->exit in RunKavron calls it.
  app->failure_message([](const CLI::App* /*app*/, const CLI::Error& error) {
    return MessageText(error.what()) + "\n" + MessageText(kSeeHelp) + "\n";
  });
  app->set_version_flag("--version", version);
  // This flag asks for the help in AppFormatMode::All, the mode in which
  // HelpFormatter::make_subcommands writes a section per command.
  app->set_help_all_flag("--help-all", "Print the help of every command and exit");
  AddTransactionCommand(*app, context);
  AddCloseBatchCommand(*app, context);
  AddReportCommand(*app, context);
  AddBatchCommand(*app, context);
  AddInspectCommand(*app, context);
  AddTestDataCommand(*app, context);
  AddHelpCommand(*app, context);
  // This has to follow the last Add...Command call: a command added later would have no --version.
  AddVersionFlags(*app, version);
  app->footer(kFooter);  // after the subcommands, which would take it over
  return app;
}

int RunKavron(int argc, const char* const* argv, Console& console, const ProgramCopy& copy) {
  // context is declared before app and so destroyed after it, as the callbacks inside app refer to
  // it. run starts out empty, which below means that no command was chosen.
  CommandContext context{.console = console, .program_copy = copy, .today = Today(), .run = {}};
  const std::unique_ptr<CLI::App> app = KavronCommandLine(context);
  try {
    // The program's name is dropped: with argc 3 the two words after it remain. An argc of 0 is
    // raised to 1, because taking subspan(1) of an empty span is undefined; the result is then
    // empty and argv is not read.
    std::vector<std::string> args =
        WithEmptyValuesSeparated(*app, std::span(argv, static_cast<std::size_t>(std::max(argc, 1))).subspan(1));
    // The words after "help" name a command to tell of, not one to run.
    if (args.size() > 1 && args[0] == "help" && !args[1].starts_with('-')) args.insert(args.begin() + 1, "--");
    // CLI11 takes the arguments from the back of the vector. The "--" had to go in before this,
    // while args[0] still was the first word: help batch run ends up as run, batch, --, help.
    std::reverse(args.begin(), args.end());  // as the parser reads them
    app->parse(std::move(args));
  } catch (const CLI::ParseError& error) {
    // CLI11 also throws for --help, --help-all and --version, with code 0; exit prints those on
    // console.out and real errors on console.err. CLI11's own error codes are not passed on: an
    // unknown option, 109 there, becomes kBadUsage here.
    const int code = app->exit(error, console.out, console.err);
    return code == 0 ? kAllApproved : kBadUsage;
  }
  if (!context.run) {  // no command, or "inspect" alone
    PrintMessage(console.err, std::string("A command is required\n") + kSeeHelp);
    return kBadUsage;
  }
  // The call stands outside the try block, so an exception thrown by the run goes to the caller
  // and is not taken for a usage error.
  return context.run();
}

}  // namespace kavron::cli
