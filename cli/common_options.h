#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/grid_output.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace kavron::cli {

// The options of every command that talks to the gateway.
struct GatewayOptions {
  std::string settings_file;  // "" for the program's own
  std::string profile = "Retail";
  bool typed = false;      // --typed: the typed path, whatever USEHTTPRIO says
  bool raw = false;        // --raw: the raw path
  std::string connect_to;  // HOST:PORT:TO_HOST:TO_PORT, "" for none
};

// The options of every command that shows a grid.
struct OutputOptions {
  std::string format;    // one of kOutputFormatNames; "" for the terminal's default
  std::string log_file;  // "" for no log file
  bool quiet = false;    // no progress and no counts on standard error, only messages
};

void AddGatewayOptions(CLI::App& command, GatewayOptions& options);

// Refuses an empty value for option, whose value "" stands for the option left out: given
// empty ("--log=" from an empty variable), it would quietly do what leaving it out does.
// what is the kind of thing the value names ("file", "URL"). Returns option.
CLI::Option* NamesSomething(CLI::Option* option, const std::string& what);
// --format, --quiet and --log.
void AddOutputOptions(CLI::App& command, OutputOptions& options);
// --format and --quiet, for a command that writes no log.
void AddFormatOption(CLI::App& command, OutputOptions& options);

// The format the options name, else the default for standard output.
OutputFormat ChosenFormat(const OutputOptions& options, bool out_is_terminal);

// The business type index (0 to 5) of a --profile value: a business type's name with
// letter case ignored, or its index; nothing for anything else.
std::optional<std::size_t> ProfileIndex(std::string_view profile);

// The two "host:port" halves of a --connect-to value; nothing when it is not of the
// form HOST:PORT:TO_HOST:TO_PORT (an IPv6 host in brackets).
struct ConnectTo {
  std::string host_port;
  std::string to_host_port;
};
std::optional<ConnectTo> ParseConnectTo(std::string_view value);

}  // namespace kavron::cli
