#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace kavron::cli {

// The help of every command in 80 columns: descriptions wrapped at word boundaries,
// an option's value and default beside its name (not the options it excludes, which
// its description says). --help-all gives each command that takes options a heading
// of its own, its usage ended by a colon, with its description, options and notes
// below it indented: help2man makes a subsection of each.
class HelpFormatter : public CLI::Formatter {
 public:
  static constexpr std::size_t kWidth = 80;
  static constexpr std::size_t kColumn = 34;

  HelpFormatter() { column_width(kColumn); }

  std::string make_description(const CLI::App* app) const override;
  // "COMMAND" where a command must follow: the program checks that itself, so that an
  // unknown one is named as such.
  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_footer(const CLI::App* app) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;
  std::string make_expanded(const CLI::App* sub) const override;
  std::string make_option_opts(const CLI::Option* opt) const override;
  std::string make_option_desc(const CLI::Option* opt) const override;
};

// text wrapped at blanks into lines of at most width characters (longer words stay
// whole), joined by LF; the line breaks text already holds are kept.
std::string Wrapped(std::string_view text, std::size_t width);

}  // namespace kavron::cli
