// kavron inspect: lays out saved replies and reports as the windows would, with the
// very same parser, splitter and layout, for a look at why a reply shows as it does.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli_host.h"
#include "cli/command_context.h"
#include "cli/common_options.h"
#include "cli/report_host.h"
#include "cli/report_names.h"
#include "cli/response_shown.h"
#include "core/reply_parser.h"
#include "core/report_records.h"
#include "platform/read_file.h"

namespace kavron::cli {

namespace {

// Filled in while the command line is parsed and read only when the command runs.
struct InspectReplyCommand {
  OutputOptions output;
  std::vector<std::string> files;
  bool close_batch = false;
};

// Each file one reply text, parsed in turn as successive submissions parse theirs
// (the first writes the header row), or with --close-batch as successive batch
// closes on the Close Batch page.
CommandResult RunInspectReply(const InspectReplyCommand& c) {
  // Every file is read before the first reply is laid out.
  std::vector<std::string> replies;
  for (const std::string& file : c.files) replies.push_back(ReadRegularFile(file));

  ConnectionSettings settings;
  settings.log_result_xml = !c.output.log_file.empty();
  CliHost host(settings);
  host.SetCloseBatchMode(c.close_batch);
  for (const std::string& reply : replies) {
    // The count is set before the reply is parsed. Normally it is one more than the host's count
    // so far, so that a later reply is told from the first; with close_batch it is 1 each time, so
    // that each reply counts as a first one and starts the grid afresh.
    host.SetReplyCount(c.close_batch ? 1 : host.ReplyCount() + 1);
    host.HandleReply([&] { ParseReply(host, reply); });
  }
  // One result stands for all the replies: it is taken from the host after the last of them.
  return ResponseResult(host);
}

void AddInspectReplyCommand(CLI::App& inspect, CommandContext& context) {
  // The options write into the fields of *c by reference during parsing, after this function has
  // returned. The lambda given to RunsGridCommand below holds a share of c, which keeps the fields
  // alive until the run reads them.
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

// report keeps the name or number as it was typed; RunInspectReport turns it into a Report.
struct InspectReportCommand {
  OutputOptions output;
  std::string report;
  std::string file;
};

// The file's text laid out as the Request button lays out the answer of the report.
CommandResult RunInspectReport(const InspectReportCommand& c, Console& console) {
  // The result is dereferenced untested. This relies on the check that AddInspectReportCommand
  // puts on N, which must refuse each name that ReportNamed does not know; a new caller has to
  // make the same check first.
  const Report report = *ReportNamed(c.report);
  const std::string text = ReadRegularFile(c.file);
  CliReportHost host(console, false);
  // The same layout goes to the host and to the splitter, so that the records are cut and shown by
  // one description.
  const ReportLayout& layout = kReportLayouts.at(report);
  // The callable splits the records into the host first and then returns the whole text, which is
  // how HandleReport gets the answer itself.
  host.HandleReport(layout, [&] {
    SplitReportRecords(host, text, layout);
    return text;
  });
  return host.Result();
}

void AddInspectReportCommand(CLI::App& inspect, CommandContext& context) {
  auto c = std::make_shared<InspectReportCommand>();
  CLI::App* command = inspect.add_subcommand("report", "Lays out a saved report in the result grid.");
  command->footer(
      "N is the report: " + ReportNameList() +
      ". FILE holds the report's answer as the gateway sent it: the typed path's result text or the raw path's "
      "whole envelope. It is split into records and laid out in the result grid as the Reports tab lays out that "
      "report's answer, by the window's own code; the grid goes to standard output. \"No data found\" and the "
      "number of records (\"Transactions\") go to standard error when the report came, its error message alone when "
      "it did not, or all of them into the output with --format json. The exit status is that of the report (kavron "
      "report --help).");
  // The check runs during parsing, so a refused name ends in RunKavron as a parse error with
  // kBadUsage, before the file is read.
  command->add_option("N", c->report, "the report, by name or number")
      ->type_name("N")
      ->required()
      ->check(ReportNameRefusal);
  command->add_option("FILE", c->file, "a saved report")->type_name("FILE")->required();
  AddFormatOption(*command, c->output);
  // context is captured by reference and must outlive the run; RunKavron keeps it as a local until
  // the run returns.
  RunsGridCommand(*command, context, c->output, [c, &context] { return RunInspectReport(*c, context.console); });
}

}  // namespace

// Parsing accepts inspect without a subcommand. No run is set then, and RunKavron reports that a
// command is required.
void AddInspectCommand(CLI::App& app, CommandContext& context) {
  CLI::App* inspect =
      app.add_subcommand("inspect", "Lays out saved replies or a saved report exactly as the windows would.");
  inspect->footer("Commands: inspect reply FILE..., inspect report N FILE");
  AddInspectReplyCommand(*inspect, context);
  AddInspectReportCommand(*inspect, context);
}

}  // namespace kavron::cli
