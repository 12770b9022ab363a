// kavron testdata: a batch file of test sales, as Generate Test Data writes it.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>

#include "batch/test_data.h"
#include "cli/command_context.h"
#include "cli/common_options.h"
#include "cli/delimiter_option.h"
#include "cli/exit_codes.h"
#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/text.h"

namespace kavron::cli {

namespace {

// The options as typed. The parser writes into these fields and RunTestData reads them later, so
// the object has to outlive AddTestDataCommand; count stays text until RunTestData converts it.
struct TestDataCommand {
  std::string count = "15";
  std::string delimiter;
  bool quoted = false;
  std::string cvv2;
  std::string expiry_year;
  std::string output;
};

// Standard output as a sink: a piece that cannot be written (a full disk, a closed
// pipe) ends the command with the system's reason.
ContentSink StandardOutput(std::ostream& out) {
  // The sink keeps a reference to out and must not outlive it.
  return [&out](std::string_view piece) {
    // Cleared so that a value left by some earlier call is not reported as the reason for this
    // write.
    errno = 0;
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    // Flushing after each piece brings a failure to light at once, instead of leaving it in the
    // stream's buffer until after the command has reported success.
    if (out.flush()) return;
    // Saved before anything else runs, since later calls may change errno.
    const int reason = errno;
    // Resets the stream's error state, which would otherwise make every later write to it fail.
    out.clear();
    throw Error(std::string("Cannot write to standard output. ") +
                (reason != 0 ? std::strerror(reason) : "The output was closed"));
  };
}

// Reads the options first and only then opens a way out, so an Error over an option leaves an
// existing output file untouched. Every Error, from the options or from writing, ends as a message
// and kBadUsage.
int RunTestData(const TestDataCommand& c, Console& console) {
  try {
    const char delimiter = DelimiterNamed(c.delimiter);
    const LineFormat format{.delimiter = delimiter, .quoted = c.quoted};
    const std::int32_t count = text::StrToInt(c.count);
    // Takes the sink as a parameter so that standard output and a file get their records from the
    // same code.
    const auto generate = [&](const ContentSink& write) {
      WriteTestData(format, count, c.cvv2, c.expiry_year, {}, write);
    };
    if (c.output.empty()) {
      generate(StandardOutput(console.out));
    } else {
      WriteFileAtomically(c.output, generate);
    }
  } catch (const Error& error) {
    PrintMessage(console.err, error.what());
    return kBadUsage;
  }
  return kAllApproved;
}

}  // namespace

void AddTestDataCommand(CLI::App& app, CommandContext& context) {
  auto c = std::make_shared<TestDataCommand>();
  // Set before the options are added, so that --exp-year replaces it only when given. tm_year
  // counts from 1900: 125 stands for 2025.
  c->expiry_year = DefaultTestExpiryYear(context.today.tm_year + 1900);
  CLI::App* command = app.add_subcommand("testdata", "Writes a batch file of test sales.");
  command->footer(
      "Writes the file the window's Generate Test Data writes: one line per record, each \"Sale\", an empty "
      "gate id, a test card number that passes the Luhn check, the CVV2, the month (1 to 12, then again), the "
      "expiry year, 34.95 and the invoice number (1001 on), lines ended by CR LF.");
  command->add_option("--count", c->count, "the number of records (0 or less: an empty file)")
      ->type_name("N")
      ->capture_default_str();
  AddDelimiterOption(*command, c->delimiter, EmptyDelimiter::kComma);
  command->add_flag("--quoted", c->quoted, "every field in quotation marks (\"Quoted Fields\")");
  command->add_option("--cvv2", c->cvv2, "the CVV2 of every record")->type_name("TEXT");
  command
      ->add_option("--exp-year", c->expiry_year,
                   "the expiry year of every record (default: two years on, so that every card is valid for the next "
                   "twelve months at least)")
      ->type_name("TEXT");
  NamesSomething(command->add_option("--output", c->output, "the file to write (replaced); default: standard output")
                     ->type_name("FILE"),
                 "file");
  // Parsing only sets context.run; the file is written when that is called. The captured
  // shared_ptr keeps the options alive until then.
  command->callback([c, &context] { context.run = [c, &context] { return RunTestData(*c, context.console); }; });
}

}  // namespace kavron::cli
