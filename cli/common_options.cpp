/*
 * Puts the shared options on a CLI11 command and turns their texts into the values the session and
 * the grid output work with. CLI11 fills the caller's struct by reference while parsing, so the
 * struct must outlive the parse. The checks call the same functions that read the values later:
 * GatewaySession calls ProfileIndex and ParseConnectTo again, and ChosenFormat calls
 * OutputFormatNamed again. A rule changed in one of them therefore also changes what the command
 * line accepts.
 */
#include "cli/common_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

#include "core/business_profiles.h"
#include "platform/text.h"

namespace kavron::cli {

namespace {

// The names come from kBusinessTypes, so the help and the refusal follow that table; the "0 to 5"
// beside them is fixed text to keep in step with its size.
std::string ProfileNames() {
  std::string names;
  for (const std::string_view name : kBusinessTypes) {
    if (!names.empty()) names += ", ";
    names += "\"" + std::string(name) + "\"";
  }
  return names;
}

// "host:port" at the front of text (a host in brackets may hold colons); the rest
// after the colon that follows it in rest. Nothing when there is no such part.
std::optional<std::string> TakeHostPort(std::string_view& text) {
  // From "gw:443:localhost:8443", host_end is 2 and port_end 6: "gw:443" is returned and
  // "localhost:8443" stays in text. On a refusal text is left as it was.
  std::size_t host_end = 0;
  if (!text.empty() && text.front() == '[') {
    host_end = text.find(']');
    if (host_end == std::string_view::npos) return std::nullopt;
    ++host_end;
  } else {
    host_end = text.find(':');
  }
  // The size test comes before text[host_end], since a closing bracket may be the last character,
  // as in "[::1]".
  if (host_end == 0 || host_end == std::string_view::npos || host_end >= text.size() || text[host_end] != ':') {
    return std::nullopt;
  }
  const std::size_t port_end = std::min(text.find(':', host_end + 1), text.size());
  const std::string_view port = text.substr(host_end + 1, port_end - host_end - 1);
  int number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  // from_chars stops quietly at the first character that is no digit, so end must reach the end of
  // the port: "443x" is refused here. A number too large for int comes back as an error.
  if (port.empty() || error != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) {
    return std::nullopt;
  }
  std::string host_port(text.substr(0, port_end));
  // A port that ends text has no colon after it to drop.
  text.remove_prefix(port_end == text.size() ? port_end : port_end + 1);
  return host_port;
}

}  // namespace

CLI::Option* NamesSomething(CLI::Option* option, const std::string& what) {
  // CLI11 takes an empty string from a check as acceptance and any other as the error text. what
  // is captured by value because the check runs after this call has returned.
  return option->check(
      [what](const std::string& value) { return value.empty() ? "an empty value names no " + what : std::string(); });
}

void AddGatewayOptions(CLI::App& command, GatewayOptions& options) {
  NamesSomething(command
                     .add_option("--settings", options.settings_file,
                                 "the settings file, in the desktop client's format, which must exist (default: the "
                                 "desktop client's own, kavron_client.INI: see Files)")
                     ->type_name("FILE"),
                 "file");
  command
      .add_option("--profile", options.profile,
                  "the business profile whose credentials are sent: " + ProfileNames() +
                      " (letter case ignored), "
                      "or its index 0 to 5")
      ->type_name("TYPE")
      ->capture_default_str()
      ->check([](const std::string& value) {
        return ProfileIndex(value) ? std::string() : "not a business type: " + ProfileNames() + " or 0 to 5";
      });
  CLI::Option* typed =
      command.add_flag("--typed", options.typed,
                       "the typed path (\"Use HTTPRIO\"): SOAP 1.1; transactions and batch closes go to the "
                       "built-in address (default: as USEHTTPRIO says)");
  CLI::Option* raw =
      command.add_flag("--raw", options.raw,
                       "the raw path: the envelope templates; transactions and batch closes are posted to "
                       "TRANSURLSSL");
  // With the two flags together refused, GatewaySession sees at most one set; with neither, the
  // settings file decides the path.
  typed->excludes(raw);
  raw->excludes(typed);
  command
      .add_option("--connect-to", options.connect_to,
                  "connections for HOST:PORT go to TO_HOST:TO_PORT, the URL and the certificate check staying "
                  "those of HOST (a test gateway under the built-in address)")
      ->type_name("HOST:PORT:TO_HOST:TO_PORT")
      ->check([](const std::string& value) {
        return ParseConnectTo(value) ? std::string() : "not HOST:PORT:TO_HOST:TO_PORT";
      });
}

void AddFormatOption(CLI::App& command, OutputOptions& options) {
  command
      .add_option("--format", options.format,
                  "how the grid is written: tsv, the grid exactly as the window holds it; csv, and json (an object "
                  "per row, keyed by the header), without the blanks that align amounts; table, aligned for reading "
                  "(default: table on a terminal, else tsv)")
      ->type_name("tsv|csv|json|table")
      ->check([](const std::string& value) {
        return OutputFormatNamed(value) ? std::string() : std::string("tsv, csv, json or table");
      });
  command.add_flag("-q,--quiet", options.quiet,
                   "no progress and no counts on standard error: only the messages, errors among them");
}

void AddOutputOptions(CLI::App& command, OutputOptions& options) {
  AddFormatOption(command, options);
  NamesSomething(command
                     .add_option("--log", options.log_file,
                                 "write the log to FILE as the log window holds it with \"Show Request XML\" and "
                                 "\"Log Result XML\" checked (passwords and keys masked)")
                     ->type_name("FILE"),
                 "file");
}

OutputFormat ChosenFormat(const OutputOptions& options, bool out_is_terminal) {
  if (const std::optional<OutputFormat> named = OutputFormatNamed(options.format)) return *named;
  return DefaultOutputFormat(out_is_terminal);
}

std::optional<std::size_t> ProfileIndex(std::string_view profile) {
  for (std::size_t i = 0; i < kBusinessTypes.size(); ++i) {
    // The index must match its plain decimal form, so "3" is taken and "03" is not.
    if (text::EqualsIgnoringCase(profile, kBusinessTypes[i]) || profile == std::to_string(i)) return i;
  }
  return std::nullopt;
}

std::optional<ConnectTo> ParseConnectTo(std::string_view value) {
  std::optional<std::string> from = TakeHostPort(value);
  if (!from) return std::nullopt;
  std::optional<std::string> to = TakeHostPort(value);
  // The first call has moved value past the first half, so the second reads on from there.
  // "gw:443" leaves nothing for it and is refused, as is "a:1:b:2:3" for the "3" left over.
  if (!to || !value.empty()) return std::nullopt;
  return ConnectTo{std::move(*from), std::move(*to)};
}

}  // namespace kavron::cli
