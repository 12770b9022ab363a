// kavron transaction: one transaction, every input of the submission an option.
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/cli_host.h"
#include "cli/command_context.h"
#include "cli/common_options.h"
#include "cli/gateway_session.h"
#include "cli/response_shown.h"
#include "core/request_document.h"
#include "core/transact_calls.h"

namespace kavron::cli {

namespace {

// The two duplicate flags are separate so that "neither given" can be told apart; SubmittedInputs
// then takes the value from the settings.
struct TransactionCommand {
  GatewayOptions gateway;
  OutputOptions output;
  TransactionInputs inputs;
  bool allow_duplicates = false;
  bool no_allow_duplicates = false;
};

// Two digits with a leading zero, as the window's month list holds them.
std::string TwoDigits(int number) {
  // Keeps the last two digits: 7 gives "07" and 12 gives "12".
  return {static_cast<char>('0' + number / 10 % 10), static_cast<char>('0' + number % 10)};
}

// Binds each option to a field of c.inputs, so c must stay in place until parsing is over. The
// defaults are assigned before the options are added: an option that is not given leaves its field
// as it is, and capture_default_str copies the field's value into the help at the moment it is
// called.
void AddInputOptions(CLI::App& command, TransactionCommand& c, const std::tm& today) {
  TransactionInputs& in = c.inputs;
  // The window's start: Credit Card, its first transaction type, this month and year,
  // the United States.
  in.payment_method = "Credit Card";
  in.transaction_type = "Sale";
  // tm_mon counts from 0, so January (0) becomes "01" and December (11) becomes "12".
  in.expiry_month = TwoDigits(today.tm_mon + 1);
  in.expiry_year = std::to_string(today.tm_year + 1900);
  in.country = "US";

  // Returns the option, so that a caller can chain capture_default_str for a field that has a
  // default worth showing.
  const auto text = [&command](const char* name, std::string& value, const char* help) {
    return command.add_option(name, value, help)->type_name("TEXT");
  };
  text("--payment-method", in.payment_method, "the payment method (does not enter the request)")->capture_default_str();
  text("--type", in.transaction_type, "the transaction type: Sale, Auth, Force, Void, Credit, Tipedit, Checkver, ...")
      ->capture_default_str();
  text("--amount", in.amount, "the amount, as text (\"10.00\")");
  text("--card", in.card_number, "the card number (sent when there is no track data)");
  text("--cvv2", in.cvv2, "the CVV2 (does not enter the request)");
  text("--exp-month", in.expiry_month, "the expiry month (default: this month)");
  text("--exp-year", in.expiry_year, "the expiry year (default: this year)");
  text("--track-data", in.track_data, "the card's track data; sent in place of card number and expiry");
  text("--gate-id", in.gate_id, "the gate id of the transaction a Void, Credit, Force or Reversal acts on");
  text("--reference", in.reference, "the merchant's reference (client_transref)");
  text("--auth-code", in.auth_code, "the auth code");
  text("--first-name", in.first_name, "the card holder's first name");
  text("--last-name", in.last_name, "the card holder's last name");
  text("--address", in.address, "the card holder's address");
  text("--city", in.city, "the card holder's city");
  text("--state", in.state,
       "the state or province: its code (\"ON\"), or an item of the window's list (\"ON>Ontario\")");
  text("--zip", in.zip, "the zip or postal code");
  text("--country", in.country, "the country: its code, or an item of the window's list (\"CA>Canada\"); \"\" for none")
      ->capture_default_str();
  text("--phone", in.phone, "the card holder's phone number");
  text("--email", in.email, "the card holder's e-mail address");
  text("--stay-duration", in.stay_duration, "the stay or rental days (Hotel, Auto Rental)");
  command.add_flag("--card-present", in.card_present, "the card is present");
  command.add_flag("--business-card", in.business_card, "a business card");
  CLI::Option* allow = command.add_flag("--allow-duplicates", c.allow_duplicates,
                                        "let the gateway take a duplicate (default: as ALLOWDUPLICATES says)");
  CLI::Option* no_allow =
      command.add_flag("--no-allow-duplicates", c.no_allow_duplicates, "let the gateway decline a duplicate");
  // Giving both flags is a parse error, so SubmittedInputs sees at most one of them set.
  allow->excludes(no_allow);
  no_allow->excludes(allow);
  command.add_flag("--cvv2-illegible", in.cvv2_illegible, "the CVV2 is illegible (the CVV2 becomes \"N/A\")");
}

// The inputs as the Submit button hands them on: the list items cut to their codes,
// "N/A" for an illegible CVV2, allow duplicates from the settings unless an option says.
TransactionInputs SubmittedInputs(const TransactionCommand& c, bool settings_allow_duplicates) {
  // Works on a copy, so the options stay as they were parsed.
  TransactionInputs in = c.inputs;
  in.state = ListItemCode(in.state);
  in.country = ListItemCode(in.country);
  // Comes after the copy and so wins over a typed value: --cvv2 123 with --cvv2-illegible gives
  // "N/A".
  if (in.cvv2_illegible) in.cvv2 = "N/A";
  // With the setting on, no flag gives true and --no-allow-duplicates gives false; with it off,
  // only --allow-duplicates gives true.
  in.allow_duplicates = c.allow_duplicates || (settings_allow_duplicates && !c.no_allow_duplicates);
  in.show_reply = true;
  return in;
}

// Runs as the body of RunGridCommand, which turns a UsageError or Error thrown here into a message
// and kBadUsage. The order matters: the session supplies the settings and the connection, the
// checks come next, and ProcessTransaction is called last, so whatever a check refuses by throwing
// is not sent.
CommandResult RunTransaction(const TransactionCommand& c, const CommandContext& context) {
  // The second argument tells the session whether a log file was named.
  GatewaySession session(c.gateway, !c.output.log_file.empty(), context.program_copy);
  session.RequireReadableSecrets(true);
  CliHost host(session.Connection());
  // Needs the session's settings, since they decide about duplicates when neither flag was given.
  const TransactionInputs inputs = SubmittedInputs(c, session.settings().general.AllowDuplicates);
  session.CheckTypedValues(services::kPostXML, PostXMLValues(host.Connection(), ""));
  // The reply has to be handled before ResponseResult is called, because that reads the grid,
  // counts, messages and exit status out of the host. The lambda refers to session, host and
  // inputs, all of which live to the end of this function.
  host.HandleReply([&] { session.gateway().ProcessTransaction(host, inputs); });
  return ResponseResult(host);
}

}  // namespace

// The options live in a shared_ptr because they are used after this function returns: first by the
// parser, which fills them, then by the body, which reads them when context.run is called.
void AddTransactionCommand(CLI::App& app, CommandContext& context) {
  auto c = std::make_shared<TransactionCommand>();
  CLI::App* command = app.add_subcommand("transaction", "Submits one transaction and prints the response grid.");
  command->footer(
      "The transaction goes out as the Transactions tab's Submit sends it, with the chosen profile's "
      "credentials: the request document built by the client's own code, on the typed or the raw path. Nothing "
      "is checked before it is sent. The response grid goes to standard output; the counts and any error "
      "message to standard error, or into the output with --format json. The exit status says how the gateway "
      "answered (kavron --help).");
  AddGatewayOptions(*command, c->gateway);
  AddOutputOptions(*command, c->output);
  AddInputOptions(*command, *c, context.today);
  // RunsGridCommand keeps only a reference to c->output; the copy of c inside the body is what
  // keeps it alive. context is held by reference as well and must outlive the run.
  RunsGridCommand(*command, context, c->output, [c, &context] { return RunTransaction(*c, context); });
}

}  // namespace kavron::cli
