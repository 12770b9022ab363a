/*
 * Lays out CLI11's help in lines of at most 80 columns where words allow it. Descriptions, footers
 * and option texts pass through Wrapped, while the base Formatter joins the pieces by calling the
 * methods overridden here. When the help of all commands is asked for, make_subcommands hands each
 * command to make_expanded, which descends to the commands that have none below them and puts
 * their sections together itself.
 */
#include "cli/help_formatter.h"

#include <sstream>
#include <vector>

namespace kavron::cli {

std::string Wrapped(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t line_length = 0;
  bool line_start = true;  // runs of blanks inside a line are kept: each gives an empty word
  // start may equal text.size(), which gives a last empty word and then ends the loop. With width
  // 5, "aa bb cc" keeps "aa bb" on one line (2 + 1 + 2 = 5) and moves "cc" to the next (5 + 1 + 2
  // = 8).
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
    const std::string_view word = text.substr(start, end - start);
    if (!line_start && line_length + 1 + word.size() > width) {
      out += '\n';
      line_length = 0;
      line_start = true;
    }
    if (!line_start) {
      out += ' ';
      ++line_length;
    }
    out += word;
    line_length += word.size();
    line_start = false;
    if (end < text.size() && text[end] == '\n') {
      out += '\n';
      line_length = 0;
      line_start = true;
    }
    start = end + 1;
  }
  return out;
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string description = app->get_description();
  return description.empty() ? std::string() : Wrapped(description, kWidth) + "\n";
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string name) const {
  return CLI::detail::find_and_replace(CLI::Formatter::make_usage(app, std::move(name)), " [SUBCOMMAND]", " COMMAND");
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
  const std::string footer = app->get_footer();
  return footer.empty() ? std::string() : Wrapped(footer, kWidth) + "\n";
}

// The description gets 80 - 34 = 46 columns, since format_help sets its further lines in by
// kColumn too.
std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
  std::ostringstream out;
  CLI::detail::format_help(out, sub->get_display_name(true), Wrapped(sub->get_description(), kWidth - kColumn),
                           kColumn);
  return out.str();
}

// A flag has type size 0 and shows nothing beside its name. A named option of type FILE with
// default a.ini shows " FILE=a.ini"; a positional leaves its type name out.
std::string HelpFormatter::make_option_opts(const CLI::Option* opt) const {
  std::string out;
  if (opt->get_type_size() == 0) return out;
  if (!opt->get_type_name().empty() && opt->nonpositional()) out += " " + opt->get_type_name();
  if (!opt->get_default_str().empty()) out += "=" + opt->get_default_str();
  if (opt->get_expected_max() == CLI::detail::expected_max_vector_size) out += " ...";
  if (opt->get_required()) out += " (required)";
  return out;
}

std::string HelpFormatter::make_option_desc(const CLI::Option* opt) const {
  return Wrapped(opt->get_description(), kWidth - kColumn);
}

std::string HelpFormatter::make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const {
  if (mode != CLI::AppFormatMode::All) return CLI::Formatter::make_subcommands(app, mode);
  std::string out;
  for (const CLI::App* sub : app->get_subcommands({})) out += "\n" + make_expanded(sub);
  return out;
}

// A command with subcommands gets no section of its own, only those of the commands below it,
// parted by an LF.
std::string HelpFormatter::make_expanded(const CLI::App* sub) const {
  const std::vector<const CLI::App*> subcommands = sub->get_subcommands({});
  if (!subcommands.empty()) {
    std::string out;
    for (const CLI::App* subcommand : subcommands) out += (out.empty() ? "" : "\n") + make_expanded(subcommand);
    return out;
  }
  std::string path = sub->get_name();
  // Going up from "run" gives "batch run", then "kavron batch run".
  for (const CLI::App* parent = sub->get_parent(); parent != nullptr; parent = parent->get_parent()) {
    path = parent->get_name() + " " + path;
  }
  std::string usage = make_usage(sub, path);
  usage = usage.substr(usage.find(':') + 2);  // without "Usage: "
  // The line ends go so that the colon added below closes the heading's own line.
  usage.erase(usage.find_last_not_of('\n') + 1);

  // Each line moves right by two blanks, which is why the texts given to it are wrapped at kWidth
  // - 2.
  const auto indented = [](const std::string& text) {
    return "  " + CLI::detail::find_and_replace(text, "\n", "\n  ") + "\n";
  };
  std::string out = usage + ":\n" + indented(Wrapped(sub->get_description(), kWidth - 2)) + "\n";
  for (const CLI::Option* opt : sub->get_options()) {
    // --version, on every command, is said once, on kavron itself.
    if (opt == sub->get_help_ptr() || opt == sub->get_help_all_ptr() || opt->get_name() == "--version") continue;
    out += make_option(opt, !opt->nonpositional());
  }
  if (!sub->get_footer().empty()) out += "\n" + indented(Wrapped(sub->get_footer(), kWidth - 2));
  return out;
}

}  // namespace kavron::cli
