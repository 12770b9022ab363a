/*
 * Turns the program's arguments into a ClientCommandLine: either the settings file to use, or the
 * exit code and texts to end with. Nothing is printed here; the caller gets the texts as strings.
 * CLI11 does the parsing and signals an early end by throwing.
 */
#include "app/logic/client_command_line.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "build_constants.h"

namespace kavron {

ClientCommandLine ReadClientCommandLine(int argc, const char* const* argv) {
  CLI::App app("The desktop client and test tool of the Kavron card-payment gateway.", "kavron_client");
  app.set_version_flag("--version", std::string("kavron_client ") + build::kVersion);
  std::string settings_file;
  // By CLI11's convention a check returns an error text, and an empty text accepts the value. A
  // file that does not exist yet passes; an empty name or a folder fails the parse.
  app.add_option("--settings", settings_file, "read the settings from FILE at start and write them to it at close")
      ->type_name("FILE")
      ->check([](const std::string& file) {
        return file.empty() || std::filesystem::is_directory(file) ? "a settings file is needed, not a folder" : "";
      });
  app.footer(
      "Files:\n"
      "Without --settings the settings file is kavron_client.INI beside the program when the\n"
      "program's folder is writable (a copy run from its build folder), else\n"
      "$XDG_CONFIG_HOME/kavron/kavron_client.INI (~/.config/kavron/kavron_client.INI when\n"
      "XDG_CONFIG_HOME is not set). The key that protects the passwords and keys in it lies\n"
      "in $XDG_DATA_HOME/kavron (~/.local/share/kavron).\n"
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
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version requests arrive here too, as ParseError subclasses with exit code 0. The
    // exit call writes into these two streams and only returns the code.
    std::ostringstream output;
    std::ostringstream errors;
    line.exit_code = app.exit(error, output, errors);
    line.output = output.str();
    line.errors = errors.str();
    return line;
  }
  // Resolved against the working directory now, so a later change of directory cannot move the
  // file: "my.INI" started in /tmp becomes /tmp/my.INI.
  if (!settings_file.empty()) line.settings_file = std::filesystem::absolute(settings_file);
  return line;
}

}  // namespace kavron
