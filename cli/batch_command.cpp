// kavron batch run: a batch file's records submitted one by one, as the import window's
// Process submits them, with the same run (BatchImport).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "batch/batch_import.h"
#include "batch/batch_line.h"
#include "batch/batch_messages.h"
#include "batch/import_definition.h"
#include "batch/journal_messages.h"
#include "cli/batch_run.h"
#include "cli/cli_host.h"
#include "cli/command_context.h"
#include "cli/common_options.h"
#include "cli/delimiter_option.h"
#include "cli/exit_codes.h"
#include "cli/gateway_session.h"
#include "cli/interrupt.h"
#include "cli/junit_report.h"
#include "cli/shown.h"
#include "cli/usage_error.h"
#include "platform/atomic_file.h"
#include "platform/error.h"

namespace kavron::cli {

namespace {

// The values the command line sets. CLI11 writes them while parsing, through the references
// AddBatchCommand gives it, and RunBatch only reads them. An empty junit_file means that no report
// was asked for. The pairs resume/resend and resend_in_doubt/skip_in_doubt are never both true,
// because the options exclude each other; Decide relies on that.
struct BatchRunCommand {
  GatewayOptions gateway;
  OutputOptions output;
  std::string file;
  std::string delimiter;
  bool quoted = false;
  bool allow_duplicates = false;
  std::string junit_file;
  bool resume = false;
  bool resend = false;
  bool resend_in_doubt = false;
  bool skip_in_doubt = false;
};

// Joins two parts of a refusal: the line break ends the reason before it, and the trailing space
// leads into the advice that follows. It fits only errors thrown before import.Run.
constexpr const char* kNothingSent = "\r\nNothing was sent. ";

// "line 3: Sale 34.95, invoice 1003": the line's charge type, amount and invoice number
// when it fits the import data definition; else "line 3".
std::string CaseName(std::size_t index, std::string_view line, const LineFormat& format) {
  std::string name = "line " + std::to_string(index + 1);
  // The fields are looked up by column name only when the line has exactly as many of them as the
  // definition has columns. A short or overlong line, or one read with the wrong delimiter, gets
  // the bare line number, so a report can still name it.
  if (ReadRecordLine(line, format).size() != ColumnTable(kImportDataDefinition).size()) return name;
  const auto field = [&](std::string_view column) { return RecordField(line, format, column); };
  return name + ": " + field("ChargeType") + " " + field("TransAmount") + ", invoice " + field("InvoiceNumber");
}

// With no line break find_first_of gives npos and substr keeps the whole text; "Declined\r\nCode
// 12" gives "Declined".
std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find_first_of("\r\n"))); }

// Turns one outcome into a test case: a refusal by the gateway counts as a failure, an exchange or
// record that went wrong as an error, and a line not sent in this run as skipped. The switch has
// no default, so a new RecordResult needs a case here or it is reported with the verdict of an
// accepted record.
JUnitCase CaseOf(std::string name, const RecordOutcome& outcome) {
  using Verdict = JUnitCase::Verdict;
  JUnitCase c;
  c.name = std::move(name);
  c.output = outcome.reply;
  c.seconds = outcome.time.count();
  const auto set = [&](Verdict verdict, const char* type) {
    c.verdict = verdict;
    c.type = type;
    c.message = FirstLine(outcome.message);
    // The detail is filled only when the first line left something out, so a message of one line
    // does not appear twice in the report.
    if (c.message != outcome.message) c.detail = TerminalText(outcome.message);
  };
  switch (outcome.result) {
    // Verdict, type and message keep the initial values of JUnitCase; only the other results call
    // set.
    case RecordResult::kAccepted:
      break;
    case RecordResult::kDeclined:
      set(Verdict::kFailure, "declined");
      break;
    case RecordResult::kErrorAnswer:
      set(Verdict::kFailure, "error answer");
      break;
    case RecordResult::kNoAnswer:
      set(Verdict::kError, "no answer");
      break;
    case RecordResult::kFailed:
      set(Verdict::kError, "failed");
      break;
    case RecordResult::kInvalidChargeType:
      set(Verdict::kError, "invalid charge type");
      break;
    case RecordResult::kDoesNotFit:
      set(Verdict::kError, "does not fit");
      break;
    case RecordResult::kNotSent:
      set(Verdict::kSkipped, "not sent");
      break;
    case RecordResult::kSentBefore:
      set(Verdict::kSkipped, "sent before");
      break;
  }
  return c;
}

// The outcomes of the lines the run handled and of the one it stopped at (unless it was
// cancelled); every line after them was not sent (NotSent).
std::vector<RecordOutcome> LineOutcomes(const CliBatchRunHost& run, BatchRunEnd end, std::size_t lines) {
  std::vector<RecordOutcome> outcomes = run.Outcomes();
  const std::size_t stop = outcomes.size();
  // Nothing is added when no line is left, when the user cancelled (the next line was never tried)
  // or when the run went through to its end.
  if (stop >= lines || run.Cancelled() || end == BatchRunEnd::kAllSent) return outcomes;
  RecordOutcome& stopped = outcomes.emplace_back();
  stopped.message = run.ErrorAt(stop);
  // A run cancelled by the user has already returned above, so kCancelled here means that an
  // exchange failed: the line was tried, and the time since the last record is its own. Any other
  // end puts the stop down to a line that does not fit, which has no time to report.
  if (end == BatchRunEnd::kCancelled) {
    stopped.result = RecordResult::kFailed;
    stopped.time = run.SinceLastRecord();
  } else {
    stopped.result = RecordResult::kDoesNotFit;
  }
  return outcomes;
}

// The outcome of a line past those LineOutcomes gives, with why it was not sent.
RecordOutcome NotSent(std::string message) {
  // Only the message is set; the result stays at the initial value of RecordOutcome.
  RecordOutcome outcome;
  outcome.message = std::move(message);
  return outcome;
}

std::string CancelledStatus(const std::string& file, std::int32_t handled, std::size_t left) {
  const std::string before = "Cancelled before line " + std::to_string(handled + 1) + ": ";
  if (handled == 0) return before + "nothing was sent and " + file + " is unchanged.";
  return before +
         (handled == 1 ? std::string("the record handled was")
                       : "the " + std::to_string(handled) + " records handled were") +
         " taken out of " + file + ", which holds the " + std::to_string(left) + (left == 1 ? " line" : " lines") +
         " left.";
}

// What the run journal of the file asks of the command line, answered by its options
// before anything is sent: lines handled before are skipped with --resume, sent again
// with --resend, and without either the command refuses; a line in doubt that the
// reports service cannot settle is sent again with --resend-in-doubt, taken as sent with
// --skip-in-doubt, and without either the command refuses, naming it.
void Decide(const BatchRunCommand& c, BatchImport& import, BatchSession& session, const LineFormat& format) {
  const BatchJournal& journal = import.Journal();
  // The choice about earlier lines comes first, and SettleInDoubt after it. When no choice is
  // pending, --resume and --resend change nothing here.
  if (import.ResumeChoicePending()) {
    // A journal with a problem cannot tell which lines were handled, so --resume is refused here
    // as well and only --resend goes on.
    if (!journal.Problem().empty()) {
      if (!c.resend) {
        throw UsageError(journal.Problem() + ".\r\n" + std::string(kUntrustedJournal) + kNothingSent +
                         "Run the command again with --resend to send every line (the journal is kept aside "
                         "under another name).");
      }
      import.ChooseResume(ResumeChoice::kSendAll);
    } else if (c.resume || c.resend) {
      import.ChooseResume(c.resume ? ResumeChoice::kSkipHandled : ResumeChoice::kSendAll);
    } else {
      throw UsageError(EarlierRunSummary(journal.Review()) + kNothingSent +
                       "Run the command again with --resume to skip the lines already sent, or with --resend to "
                       "send every line again.");
    }
  }
  // Only the lines that the search could not settle come back; for the others there is nothing to
  // decide.
  for (const UnsettledLine& line : import.SettleInDoubt(session, format)) {
    // The two options hold for the whole command, so a refusal comes at the first unsettled line,
    // before DecideInDoubt has been called for any. Past this check one of them is set, and
    // resend_in_doubt alone tells which: true sends the line again, false takes it as sent.
    if (!c.resend_in_doubt && !c.skip_in_doubt) {
      throw UsageError(InDoubtMessage(static_cast<std::int32_t>(line.index + 1), journal.Review().lines.at(line.index),
                                      line.reason) +
                       kNothingSent +
                       "Run the command again with --resume and --skip-in-doubt if the gateway received it, or "
                       "--resend-in-doubt if it did not.");
    }
    import.DecideInDoubt(line.index, c.resend_in_doubt);
  }
}

// Works in a fixed order: import the file, write a provisional JUnit report, settle what the
// journal asks, run, then build the exit status, messages and grid. Errors up to the journal's
// questions become usage errors, since no record has gone out by then; later ones must not hide
// what was sent.
CommandResult RunBatch(const BatchRunCommand& c, CommandContext& context) {
  GatewaySession session(c.gateway, !c.output.log_file.empty(), context.program_copy);
  session.RequireReadableSecrets(true);
  BatchImport import;
  const LineFormat format{.delimiter = DelimiterNamed(c.delimiter), .quoted = c.quoted};
  BatchLines lines;  // as imported: the run takes the lines it handled out of the import's
  // The report of every line: outcomes of the first, the rest not sent.
  const auto junit = [&](const std::vector<RecordOutcome>& outcomes, const RecordOutcome& rest, double seconds) {
    // Reads lines through a reference, so it may be called only after the import has filled them.
    // Each line gets a case: with 5 lines and 2 outcomes, the first two cases take their own
    // outcome and the other three take rest.
    std::vector<JUnitCase> cases;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      cases.push_back(CaseOf(CaseName(i, lines[i], format), i < outcomes.size() ? outcomes[i] : rest));
    }
    WriteFileAtomically(c.junit_file, JUnitXml(c.file, cases, seconds));
  };
  // Declared outside the try because the batch session below needs the same place for its
  // journals.
  JournalPlace journals;
  try {
    journals = JournalPlace::Default();
    import.Import(c.file, journals);
    lines = import.Lines();
    // Before anything is sent, so that a file that cannot be written stops the run; a
    // run ended by a second Ctrl-C leaves it saying so.
    if (!c.junit_file.empty()) {
      junit({}, NotSent("The run did not end"), 0);
    }
  } catch (const Error& error) {
    throw UsageError(error.what());
  }

  CliHost host(session.Connection());
  ReportAccess reports;
  // The reports service is asked with the same credentials and site as the gateway, so the search
  // for lines in doubt looks at the account the records were sent to.
  reports.inputs.user_name = session.Connection().client_id;
  reports.inputs.password = session.Connection().password;
  reports.inputs.site_id = session.Connection().site_id;
  reports.options = ReportCallOptions(session.Connection(), session.settings().general.ReportUrlSsl);
  CliBatchSession batch(session.gateway(), host, std::move(reports), journals);
  try {
    Decide(c, import, batch, format);
  } catch (const Error& error) {
    throw UsageError(error.what());
  }
  CliBatchRunHost run(context.console, host, import, format, !c.junit_file.empty());
  // Taken after Decide, so the time spent searching for lines in doubt does not count in the
  // report's seconds.
  const auto start = std::chrono::steady_clock::now();
  BatchRunEnd end = BatchRunEnd::kNotStarted;
  // Ctrl-C, SIGTERM and SIGHUP cancel the run; caught until the JUnit report is written,
  // so that the file and the report both tell what was sent.
  const InterruptCatcher stop_signals;
  // The gateway keeps a pointer to run, a local that is destroyed before the session. It must be
  // taken back on both ways out, the normal one and the exception.
  session.gateway().SetNetworkWait(&run);
  try {
    end = import.Run(batch, run, {.format = format, .allow_duplicates = c.allow_duplicates});
  } catch (...) {
    // The same clean-up as after a normal end, before the exception goes on. The JUnit report then
    // keeps the text written before the run, that it did not end.
    session.gateway().SetNetworkWait(nullptr);
    run.Finish();
    throw;
  }
  session.gateway().SetNetworkWait(nullptr);
  run.Finish();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

  // The count comes from the copy made at import; import.Lines() has lost the handled lines by now
  // and would be too small.
  const std::vector<RecordOutcome> outcomes = LineOutcomes(run, end, lines.size());
  CommandResult result;
  result.exit_code = kAllApproved;
  // The highest status wins: a declined record (1) and an error answer (2) give 2, and a line that
  // does not fit (64) outranks both. Lines after the stop have no outcome here and do not count.
  for (const RecordOutcome& outcome : outcomes)
    result.exit_code = std::max(result.exit_code, ExitCodeOf(outcome.result));
  // The signal's status replaces the highest one, even a 64. Here import.Lines() is the right
  // count, as it holds what is left in the file.
  if (run.Cancelled()) {
    result.exit_code = StoppedStatus(InterruptCatcher::Signal());
    host.ShowMessage(CancelledStatus(c.file, static_cast<std::int32_t>(run.Outcomes().size()), import.Lines().size()));
  }
  if (run.InvalidChargeTypes() > 0) {
    host.ShowMessage(run.InvalidChargeTypesMessage());
    host.ShowMessage(std::string(kInvalidChargeTypesSaved) + InvalidChargeTypesFileName(import.ImportFileName()));
  }
  // Replaces the provisional report. The records have already gone out, so a failed write is only
  // shown as a message and the grid and counts are still handed back; the status becomes kBadUsage
  // unless a signal has already set it.
  if (!c.junit_file.empty()) {
    try {
      junit(outcomes, NotSent("The run ended before this record"), seconds.count());
    } catch (const Error& error) {
      host.ShowMessage(error.what());
      if (!run.Cancelled()) result.exit_code = kBadUsage;
    }
  }

  result.shown.grid = host.TakeShownResponseGrid();
  result.shown.counts = {{"accepted", "Accepted", host.Accepted()},
                         {"declined", "Declined/Error", host.Declined()},
                         {"trans", "Trans", run.RecordNumber()},
                         {"invalid_charge_types", "Invalid Charge Type", run.InvalidChargeTypes()}};
  // Read after the last ShowMessage above; a message shown later would be missing from the result.
  result.shown.messages = host.Messages();
  result.shown.answered = run.RecordNumber() > 0;
  result.log = host.LogLines();
  return result;
}

}  // namespace

// Only declares the command, its help and its options; RunBatch is called from the function
// registered at the end. The context is captured by reference and must outlive the parsing.
void AddBatchCommand(CLI::App& app, CommandContext& context) {
  CLI::App* batch = app.add_subcommand("batch", "Runs batch files of transactions.");
  batch->footer("Commands: batch run FILE");

  // Shared because the options write into it after this function has returned; the copy in the
  // lambda below keeps it alive until the command runs.
  auto c = std::make_shared<BatchRunCommand>();
  CLI::App* command =
      batch->add_subcommand("run", "Submits every record of a batch file and prints the response grid.");
  command->footer(
      "Runs FILE as the import window's Process runs an imported file, by the same code: each line one credit "
      "card transaction (Charge Type, GateID, Card Number, CVV Data, Expire Month, Expire Year, Amount, Invoice "
      "Number), submitted in file order with the chosen profile's credentials; the file must be read with the "
      "delimiter and quoting it was written with. A line that does not fit stops the run before it, naming it, and "
      "so does one whose fields that the request carries hold \"<\", \">\" or \"&\" (the invoice number and the "
      "CVV data are never sent); a record whose charge type is no credit card type is not sent and goes to "
      "FILE.Errors. Declined records and error answers do not stop the run; a failed exchange does, and then "
      "the records handled before it are taken out of FILE (rewritten atomically), as after a cancel.\n\n"
      "Every run keeps a journal of what it sends, in $XDG_STATE_HOME/kavron/journals (~/.local/state/kavron/"
      "journals when XDG_STATE_HOME is not set), one file per batch file, mode 0600: a line before each "
      "record's request goes out and one after its reply, each naming the record by its line number and a keyed "
      "digest of its text (no card number, amount or CVV), written at once and flushed to the disk at least "
      "every 100 ms and at the run's end; the records a run may send next are reserved by a line flushed to "
      "the disk before they go out, so that after a power loss they are in doubt, never unrecorded. When the "
      "journal shows lines of FILE handled before (a run that was "
      "killed or stopped, a power loss, a complete run), nothing is sent and the exit status is 64 unless "
      "--resume (skip those lines, send the others) or --resend (send every line again) is given. A line whose "
      "request went out (or may have, before a power loss) without its answer coming back is looked for with "
      "the reports service's Search Transactions (its card number and amount, on the days of its run): found, "
      "it counts as sent; not found, it is sent. When the service cannot tell (unreachable, or two transactions that "
      "fit), nothing is sent and "
      "the exit status is 64, naming the line, unless --resend-in-doubt or --skip-in-doubt says what to do.\n\n"
      "Ctrl-C is the window's confirmed Cancel: the record under way is finished, the run stops, and the "
      "records handled are taken out of FILE so that running it again does not send them twice; the exit "
      "status is then 130 (a second Ctrl-C ends the program at once). SIGTERM (from timeout, a CI runner or a "
      "shutdown) and SIGHUP do the same, with the exit status 143 and 129. While the run lasts, a progress "
      "line with the rate and the time left goes to standard error.\n\n"
      "The response grid of the run's replies goes to standard output; the counts of the status bar and every "
      "message to standard error, or into the output with --format json. Exit status: the highest of the "
      "records' (0 approved or skipped, 1 declined, 2 an error answer, 3 a failed exchange or a reply without an "
      "answer, 64 a line that does not fit or an invalid charge type); 64 when the journal needs a decision; 130 "
      "after Ctrl-C, 143 after SIGTERM, 129 after SIGHUP.");
  command->add_option("FILE", c->file, "the batch file")->type_name("FILE")->required();
  AddGatewayOptions(*command, c->gateway);
  AddOutputOptions(*command, c->output);
  AddDelimiterOption(*command, c->delimiter, EmptyDelimiter::kRefused);
  command->add_flag("--quoted", c->quoted, "the fields stand in quotation marks (\"Double Quoted Fields\")");
  command->add_flag("--allow-duplicates", c->allow_duplicates,
                    "let the gateway take duplicates (\"Allow Duplicates\")");
  // RunBatch takes an empty name to mean no report, so an empty argument would look the same as
  // leaving the option out.
  NamesSomething(command
                     ->add_option("--junit", c->junit_file,
                                  "also write a JUnit XML report to FILE: one test case per record, an accepted one "
                                  "passing, a declined one or an error answer failing")
                     ->type_name("FILE"),
                 "file");
  CLI::Option* resume = command->add_flag(
      "--resume", c->resume, "skip the lines that the run journal shows an earlier run handled; send the others");
  CLI::Option* resend = command->add_flag("--resend", c->resend, "send every line, also those an earlier run sent");
  // Without this, Decide would let --resume win silently when both are given.
  resume->excludes(resend);
  CLI::Option* resend_in_doubt =
      command->add_flag("--resend-in-doubt", c->resend_in_doubt,
                        "with --resume: send again a line in doubt that the reports service cannot find or not find");
  CLI::Option* skip_in_doubt =
      command->add_flag("--skip-in-doubt", c->skip_in_doubt, "with --resume: take such a line as sent, and skip it");
  // Both exclusions and needs are checked while parsing, so a contradictory command line ends
  // before the file is read. An answer about lines in doubt makes sense only when the journal is
  // being followed, hence the need for --resume.
  resend_in_doubt->needs(resume)->excludes(skip_in_doubt);
  skip_in_doubt->needs(resume);
  RunsGridCommand(*command, context, c->output, [c, &context] { return RunBatch(*c, context); });
}

}  // namespace kavron::cli
