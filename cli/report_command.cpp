// kavron report: one of the six reports, its inputs as options, laid out in the
// result grid by the window's own splitter and layout.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <ostream>

#include "cli/command_context.h"
#include "cli/common_options.h"
#include "cli/gateway_session.h"
#include "cli/report_date.h"
#include "cli/report_host.h"
#include "cli/report_names.h"
#include "cli/usage_error.h"
#include "core/report_request.h"
#include "core/search_document.h"
#include "services/report_operations.h"
#include "services/reports_contract.h"

namespace kavron::cli {

namespace {

// What the command line gave for one report run. The parser writes straight into these fields, so
// the object has to stay in place from the registration of the options until the run has read
// them. Values stay text here; the checks attached to the options decide which texts get in, and
// RunReport relies on that when it converts them.
struct ReportCommand {
  GatewayOptions gateway;
  OutputOptions output;
  std::string name;
  std::string start_date;  // "" for today
  std::string end_date;
  std::string batch_id;
  std::string gateway_id;
  std::string max_records = "0";
  bool record_count_only = false;
  std::vector<std::string> where;
  std::string transaction_type = std::string(kAllTransactionTypes);
  bool non_ssl = false;
  std::string url;
  // The options that give an operation field its value, by the field: a report whose
  // operation lacks the field does not take them.
  std::vector<std::pair<std::string_view, const CLI::Option*>> field_options;
};

// "FIELD=VALUE", split at its first "=": the field must be named; the value may be
// empty, which adds no criterion.
std::optional<std::pair<std::string, std::string>> WhereCriterion(std::string_view text) {
  const std::size_t equals = text.find('=');
  // "=x" and a text without "=" are refused; "city=" yields an empty value, and "a=b=c" the field
  // a with the value "b=c".
  if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
  return std::pair{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

// An empty text means the option was not given. Any other has passed the option's date check,
// which calls the same ReportDate, so the dereference holds a value.
xml::LocalDateTime DateOption(const std::string& text, const std::tm& today) {
  return text.empty() ? ReportDateToday(today) : *ReportDate(text);
}

// The search document as the Reports tab builds it: each --where added as the Add
// button adds a criterion ("&" written "&amp;"), the transaction type after them. As the
// button adds nothing for an empty value, a --where without one adds nothing, and says
// so on err: the search is then wider than the line may seem to ask.
std::string SearchDocumentOf(const ReportCommand& c, std::ostream& err) {
  std::vector<std::string> criteria;
  for (const std::string& where : c.where) {
    // The check on --where has already run WhereCriterion on this text, so there is a pair to take
    // apart.
    const auto [field, value] = *WhereCriterion(where);
    if (value.empty()) {
      PrintMessage(err, "--where " + where + ": no value, so no criterion for " + field);
      continue;
    }
    criteria.push_back(SearchCriterion(field, SearchValue(value)));
  }
  return SearchDocument(criteria, c.transaction_type);
}

// Refuses an option that was given although the report's operation lacks its field. It goes by
// whether the option occurred, not by its value, so "--max-records 0" is refused too where the
// field is missing, even though 0 is the default.
void CheckInputsTaken(const ReportCommand& c, Report report) {
  for (const auto& [field, option] : c.field_options) {
    if (option->count() == 0) continue;
    if (!ReportReads(report, field)) {
      throw UsageError(option->get_name() + ": not an input of " + std::string(kReportNames.at(report)));
    }
  }
}

// Turns the parsed options into one request and its result. Whatever can be refused from the
// options alone is refused first; then the session supplies the connection, the inputs are
// gathered and checked against the operation, and the host runs the request and collects grid,
// messages and exit status.
CommandResult RunReport(const ReportCommand& c, CommandContext& context) {
  // NAME is required and its check accepts just what ReportNamed resolves, so a report is there.
  const Report report = *ReportNamed(c.name);
  // Comes before the session is built, so that a misplaced option is reported without needing a
  // profile.
  CheckInputsTaken(c, report);
  GatewaySession session(c.gateway, !c.output.log_file.empty(), context.program_copy);
  session.RequireReadableSecrets(false);
  const ConnectionSettings& connection = session.Connection();

  ReportInputs inputs;
  inputs.user_name = connection.client_id;
  inputs.password = connection.password;
  inputs.site_id = connection.site_id;
  inputs.start_date = DateOption(c.start_date, context.today);
  inputs.end_date = DateOption(c.end_date, context.today);
  inputs.batch_id = c.batch_id;
  inputs.gateway_id = c.gateway_id;
  inputs.max_records = c.max_records;
  inputs.record_count_only = c.record_count_only;
  // Any notice about a --where without a value is printed here, ahead of the request.
  inputs.search_document = SearchDocumentOf(c, context.console.err);

  const services::SoapOperation& operation = *services::kReportOperations.at(report);
  // Stands outside HandleReport, so an exception from this check leaves RunReport instead of being
  // counted as a failed exchange.
  session.CheckTypedValues(operation, ReportValues(operation, inputs));
  const GeneralSettings& general = session.settings().general;
  // --url wins over both settings. It cannot meet --non-ssl, as the two options exclude each
  // other.
  const std::string url = !c.url.empty() ? c.url : c.non_ssl ? general.ReportUrl : general.ReportUrlSsl;
  const CallOptions options = ReportCallOptions(connection, url);

  CliReportHost host(context.console, connection.log_result_xml);
  // The request is made inside HandleReport, so that a kavron::Error it throws becomes a message
  // and an exit status, and the grid is finished either way. The host is passed to the request as
  // well, which reports back to it while it runs.
  host.HandleReport(kReportLayouts.at(report),
                    [&] { return session.gateway().RequestReport(host, report, report, inputs, options); });
  // Result moves the grid out, so it has to be the last use of the host.
  return host.Result();
}

// Registers the options that fill the report's inputs and notes each beside its operation field,
// for CheckInputsTaken to look up. An option added without going through field would be accepted
// for every report and silently ignored by those that lack it.
void AddInputOptions(CLI::App& command, ReportCommand& c) {
  // To the parser an empty string means the value is accepted; any other text is the reason for
  // refusing it.
  const auto date_check = [](const std::string& text) {
    return ReportDate(text) ? std::string() : std::string("a date as yyyy-mm-dd");
  };
  // The name is kept as a view, so it must outlive c, as the field constants do. Returning the
  // option lets the caller go on chaining type names and checks.
  const auto field = [&c](std::string_view name, CLI::Option* option) {
    c.field_options.emplace_back(name, option);
    return option;
  };
  field(services::kStartDateField,
        command.add_option("--start-date", c.start_date, "the first day (default: today)")->type_name("YYYY-MM-DD"))
      ->check(date_check);
  field(services::kEndDateField,
        command.add_option("--end-date", c.end_date, "the last day (default: today)")->type_name("YYYY-MM-DD"))
      ->check(date_check);
  field(services::kBatchIDField, command.add_option("--batch-id", c.batch_id, "the closed batch to list"))
      ->type_name("N");
  field(services::kGatewayIDField,
        command.add_option("--gateway-id", c.gateway_id, "the gate id of the transaction to show"))
      ->type_name("N");
  field(services::kMaxRecordsField,
        command.add_option("--max-records", c.max_records, "the most records a search lists (0: all)"))
      ->type_name("N")
      ->capture_default_str();
  field(services::kRecordCountOnlyField,
        command.add_flag("--record-count-only", c.record_count_only, "a search lists only the number of matches"));
  field(services::kSearchXMLField,
        command
            .add_option("--where", c.where,
                        "a search criterion: the field (cardnumber, amount, cardid, server, clienttransref, "
                        "firstname, lastname, city, state, zip, email, cardpart, clientid, siteid, or any "
                        "other name) and the value it must have (none: no criterion); repeat for more")
            ->type_name("FIELD=VALUE")
            ->check([](const std::string& text) {
              return WhereCriterion(text) ? std::string() : std::string("FIELD=VALUE, the field named");
            }));
  // Shares its field with --where because both end up in the one search document; a report without
  // that field refuses either.
  field(services::kSearchXMLField,
        command.add_option("--type", c.transaction_type, "the transaction type a search lists: ALL, AUTH, SALE, ...")
            ->type_name("TYPE")
            ->capture_default_str());
}

}  // namespace

void AddReportCommand(CLI::App& app, CommandContext& context) {
  // Shared, because the parser and the callback go on using the options after this function has
  // returned.
  auto c = std::make_shared<ReportCommand>();
  CLI::App* command = app.add_subcommand("report", "Runs one of the six reports and prints the result grid.");
  command->footer(
      "NAME is one of " + ReportNameList() +
      ". Open Batch and Open Auths list the profile's site, Batch History and Open Auths the days from "
      "--start-date to --end-date, Closed Batch Transactions the batch --batch-id, Transaction Details the "
      "transaction --gateway-id, and Search Transactions the transactions of those days that match every "
      "--where and --type, at most --max-records of them. An option a report does not take is refused.\n\n"
      "The request goes out as the Reports tab's Request sends it, with the chosen profile's user name, password "
      "and site id, to REPORTURLSSL (REPORTURL with --non-ssl) on the typed or the raw path. The records are laid "
      "out as the result grid shows them, by the window's own code: the first record's field names as the "
      "header row, each record's values by position, amounts right-aligned to 15 characters (reports 0 to 4 cut "
      "the last two of their four decimals; a character is never split). The grid goes to standard output; \"No data "
      "found\" and the number of records (\"Transactions\") to standard error when the report came, its error "
      "message alone when it did not, or all of them into the output with --format json.\n\nExit status: 0 when the "
      "report came (with records or none), 2 for the gateway's error answer, 3 for a "
      "failed exchange or a reply that holds no report.");
  command->add_option("NAME", c->name, "the report")->type_name("NAME")->required()->check(ReportNameRefusal);
  AddGatewayOptions(*command, c->gateway);
  // Kept in a variable so that --url can name it as excluded.
  CLI::Option* non_ssl =
      command->add_flag("--non-ssl", c->non_ssl, "send the request to REPORTURL (\"NON-SSL\"), not REPORTURLSSL");
  NamesSomething(command->add_option("--url", c->url, "send the request to URL (the Report URL field)"), "URL")
      ->type_name("URL")
      ->excludes(non_ssl);
  AddOutputOptions(*command, c->output);
  AddInputOptions(*command, *c);
  // The callback copies the pointer c, which keeps the options alive as long as the callback
  // itself, but it only refers to context, which must outlive the run.
  RunsGridCommand(*command, context, c->output, [c, &context] { return RunReport(*c, context); });
}

}  // namespace kavron::cli
