/*
 * Parses the client's arguments without printing or exiting itself. The result either names a
 * settings file or carries an exit code with the texts for the two output streams, and the caller
 * acts on it. The parser is local to the call, so nothing is kept between calls.
 */
#include "core/client_command_line.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "build_constants.h"

namespace kavron {

ClientCommandLine ReadClientCommandLine(int argc, const char* const* argv) {
  CLI::App app("The desktop client and test tool of the Kavron card-payment gateway.", "kavron_client");
  app.set_version_flag("--version", std::string("kavron_client ") + build::kVersion);
  std::string settings_file;
  app.add_option("--settings", settings_file, "read the settings from FILE at start and write them to it at close")
      ->type_name("FILE")
      ->check([](const std::string& file) {
        // For CLI11 an empty string means the value is accepted, and any other text is the error
        // shown. A file that does not exist yet passes; only an empty name or a folder is refused.
        return file.empty() || std::filesystem::is_directory(file) ? "a settings file is needed, not a folder" : "";
      });
  app.footer(
      "Files:\n"
      "Without --settings the settings file is, for the installed program,\n"
      "~/.config/kavron/kavron_client.INI (in $XDG_CONFIG_HOME/kavron when that is\n"
      "set), and for a copy built to run from its build folder the kavron_client.INI\n"
      "beside it; kavron reads the same file. The key that protects the passwords and\n"
      "keys in it lies in ~/.local/share/kavron (in $XDG_DATA_HOME/kavron when that is\n"
      "set). Its RECEIVETIMEOUT, in seconds (1 to 120; 60 when absent), is how long a\n"
      "call waits for the gateway to send anything once the request has begun to go out.\n"
      "\n"
      "HTTPS always verifies the server's certificate against the system's certificate\n"
      "authorities and the file the CA Bundle setting names. While CA Bundle is empty,\n"
      "connections to 127.0.0.1, [::1] and localhost also trust the CA that\n"
      "kavron_sandbox makes, ~/.local/share/kavron/sandbox/ca.pem (in\n"
      "$XDG_DATA_HOME/kavron/sandbox when that is set), so the client reaches a local\n"
      "sandbox over HTTPS with nothing set. Every other host is checked against the\n"
      "system's authorities and CA Bundle alone.\n"
      "\n"
      "Environment:\n"
      "https_proxy (else HTTPS_PROXY) names the proxy for https URLs, http_proxy (never\n"
      "HTTP_PROXY) the one for http URLs, all_proxy (else ALL_PROXY) the one for both where\n"
      "theirs is not set, as libcurl reads them. no_proxy (else NO_PROXY) lists the hosts\n"
      "reached directly, separated by commas: \"*\" for all, a name (example.com also covers\n"
      "www.example.com), an address or a network (10.0.0.0/8), matched against the host as\n"
      "the URL writes it, never looked up: localhost does not cover 127.0.0.1. A transport\n"
      "failure through a proxy names the proxy behind the error box's \"Show Details...\".");

  ClientCommandLine line;
  try {
    // CLI11 reports --help and --version by exceptions derived from ParseError too, so they take
    // the same way out as a faulty line.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // String streams take what exit would otherwise print to the standard streams, so the caller
    // decides where it goes.
    std::ostringstream output;
    std::ostringstream errors;
    // Returns 0 for help and version and a nonzero code for a real error; setting exit_code is
    // what tells the caller not to open the window.
    line.exit_code = app.exit(error, output, errors);
    line.output = output.str();
    line.errors = errors.str();
    return line;
  }
  // Resolved against the current folder now, so a later change of folder does not move the file:
  // "my.INI" given in /home/op becomes /home/op/my.INI. Without the option the path stays empty.
  if (!settings_file.empty()) line.settings_file = std::filesystem::absolute(settings_file);
  return line;
}

}  // namespace kavron
