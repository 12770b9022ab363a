// A batch run through the import window (offscreen, the program's real windows with their
// default settings: the raw path, both log boxes off) against the sandbox on loopback,
// beside a bare libcurl loop posting the same envelopes, for generated files of 2,000 and
// 20,000 records, and `kavron batch run` of the same files as a real process. The window's run includes everything the
// operator waits for: the status bar after every record, the response grid gaining a row per reply, the log a line per
// record, the run journal two lines per record. It runs with "Allow Duplicates" ticked and
// without (the sandbox then looks every record up among the open batch's). The journal's
// own cost shows beside the bare loop: the same loop with the journal's two lines per
// record (a digest and two writes, flushed by its thread every 100 ms) and its intent
// lines (each on the disk before the records it covers go out), against the loop
// without them. Every run meets a fresh sandbox and a file never run before, so the loops
// see the same gateway state. Prints records per second with the ratios (medians over the
// repetitions: run with --benchmark_repetitions=3
// --benchmark_enable_random_interleaving=true), and the growth of each from 2,000 to
// 20,000 records (10 when the run is linear).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "batch/batch_file.h"
#include "batch/batch_journal.h"
#include "batch/batch_line.h"
#include "batch/batch_record.h"
#include "batch/import_definition.h"
#include "batch/test_data.h"
#include "bench/bare_curl.h"
#include "bench/process_run.h"
#include "core/request_document.h"
#include "log/log.h"
#include "sandbox/sandbox_server.h"
#include "services/transact_contract.h"
#include "tests/support/gui/offscreen_environment.h"
#include "tests/support/gui/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "tests/support/transact_wire.h"
#include "ui/event_dispatcher.h"
#include "ui/string_grid.h"
#include "ui/uniform_list_view.h"
#include "windows/import/frm_cc_import.h"
#include "windows/main/form1.h"
#include "windows/main/form1_gateway_host.h"
#include "windows/main/startup.h"

namespace {

using namespace kavron;

constexpr std::int64_t kSmall = 2'000;
constexpr std::int64_t kLarge = 20'000;

// The program's three windows in a folder of their own, the main window shown, its
// dialogs answered by script (a message box never blocks).
struct Program {
  QTemporaryDir folder;
  testing::ScriptedDialogs dialogs;
  ProgramWindows windows;

  Program() {
    FormEnvironment environment;
    environment.settings_file = (folder.path() + "/kavron_client.INI").toStdString();
    environment.key_folder = (folder.path() + "/keys").toStdString();
    environment.journal_folder = (folder.path() + "/journals").toStdString();
    windows = CreateWindows(environment);
    windows.main->show();
    QApplication::processEvents();
  }
  TForm1& form() { return *windows.main; }
};
Program* the_program = nullptr;

// The sandbox gateway on loopback, fresh for every run.
struct Sandbox {
  sandbox::SandboxServer server;
  std::string url;
  Sandbox() {
    url = server.ListenHttp({"127.0.0.1", 0}).Origin() + std::string(services::kTransactEndpointPath);
    server.Start();
  }
};

// A generated batch file of records sales (comma-separated, no quoting), expiring in 2099.
std::vector<std::string> RecordLines(std::int64_t records) {
  return TestDataLines(LineFormat{}, static_cast<std::int32_t>(records), "123", "2099", {});
}

const std::string& BatchFile(std::int64_t records) {
  static std::map<std::int64_t, std::string> files;
  std::string& file = files[records];
  if (file.empty()) {
    file = (the_program->folder.path() + "/batch-" + QString::number(records) + ".ccdata").toStdString();
    WriteBatchFile(file, RecordLines(records));
  }
  return file;
}

// The envelopes the window's raw path sends for the records, with its connection settings.
const std::vector<std::string>& Envelopes(std::int64_t records) {
  static std::map<std::int64_t, std::vector<std::string>> made;
  std::vector<std::string>& envelopes = made[records];
  if (envelopes.empty()) {
    const ConnectionSettings settings =
        FormGatewayHost(the_program->form(), FormGatewayHost::Sends::kPasswordAndKey).Connection();
    const std::vector<std::string> columns = ColumnTable(kImportDataDefinition);
    for (const std::string& line : RecordLines(records)) {
      const TransactionInputs inputs = RecordInputs(ReadRecordLine(line, {}), columns, true, {});
      envelopes.push_back(testing::PostXmlEnvelope(testing::WireForm::kRaw, BuildRequestDocument(inputs), settings));
    }
  }
  return envelopes;
}

// A new import window from the menu, the file imported (its journal gone: never run
// before), "Allow Duplicates" as given, the log emptied.
TfrmccImport& ImportWindowWith(const std::string& file, const std::string& url, bool allow_duplicates) {
  TForm1& form = the_program->form();
  form.TransUrl->setText(QString::fromStdString(url));
  form.log().Clear();
  std::filesystem::remove_all(form.Environment().journal_folder);
  form.mnuDelimitedFormat->trigger();
  TfrmccImport& window = *form.findChildren<TfrmccImport*>(Qt::FindDirectChildrenOnly).back();
  the_program->dialogs.AnswerOpen(QString::fromStdString(file));
  window.btnImport->click();
  window.cbkAllowDuplicates->setChecked(allow_duplicates);
  QApplication::processEvents();
  return window;
}

void BM_ImportWindowRun(benchmark::State& state) {
  const std::int64_t records = state.range(0);
  const std::string& file = BatchFile(records);
  TForm1& form = the_program->form();
  for (auto _ : state) {
    state.PauseTiming();
    auto gateway = std::make_unique<Sandbox>();
    TfrmccImport& window = ImportWindowWith(file, gateway->url, state.range(1) != 0);
    state.ResumeTiming();

    window.btnProcess->click();
    QApplication::processEvents();

    state.PauseTiming();
    if (window.lbCCDataIn->model()->rowCount() != 0 || form.AcceptedCount + form.DeclinedCount != records) {
      state.SkipWithError("the run did not send every record");
    }
    state.counters["grid_rows"] = form.ResponseGrid->RowCount();
    state.counters["log_lines"] = static_cast<double>(form.log().Lines().size());
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gateway.reset();
    state.ResumeTiming();
  }
}

// The bare libcurl loop; with journal, each post between the journal's line before the
// request and its line after the reply, as the run writes them.
void BareCurlRun(benchmark::State& state, bool journal) {
  const std::int64_t records = state.range(0);
  const std::vector<std::string>& envelopes = Envelopes(records);
  const BatchLines lines = ReadBatchFile(BatchFile(records));
  const std::string journals = the_program->form().Environment().journal_folder.native();
  for (auto _ : state) {
    state.PauseTiming();
    auto gateway = std::make_unique<Sandbox>();
    auto poster = std::make_unique<bench::BareCurlPoster>(gateway->url, "SOAPAction;");
    std::filesystem::remove_all(journals);
    BatchJournal kept;
    if (journal) {
      kept.Load({journals, the_program->form().Environment().key_folder}, BatchFile(records), lines);
      kept.Begin();
    }
    state.ResumeTiming();

    for (std::size_t i = 0; i < envelopes.size(); ++i) {
      const auto line = static_cast<std::int64_t>(i + 1);
      if (journal) kept.Append(MakeEntry(JournalEvent::kSend, line, kept.LineDigest(i)));
      if (!poster->Post(envelopes[i])) state.SkipWithError("bare libcurl post failed");
      if (journal) kept.Append(MakeEntry(JournalEvent::kReply, line, kept.LineDigest(i), "approved", "100001"));
    }
    if (journal) kept.End();

    state.PauseTiming();
    poster.reset();
    gateway.reset();
    state.ResumeTiming();
  }
}

// The kavron run: the build's, or the one KAVRON_BENCH_PROGRAM names (an older build, to
// compare).
std::string KavronProgram() {
  const char* given = std::getenv("KAVRON_BENCH_PROGRAM");
  return given != nullptr ? given : KAVRON_PROGRAM;
}

// kavron batch run as a real process on the same file against a fresh sandbox, through
// the raw path, its journal in a folder of its own (never run before), its output to
// /dev/null: from the program's start to its end, as a script waits for it.
void BM_CliRun(benchmark::State& state) {
  const std::int64_t records = state.range(0);
  const std::string& file = BatchFile(records);
  const std::string folder = the_program->folder.path().toStdString() + "/cli";
  const std::string settings = folder + "/kavron.INI";
  std::vector<std::string> args = {"batch", "run", file, "--settings", settings, "--raw"};
  if (state.range(1) != 0) args.push_back("--allow-duplicates");
  const std::vector<std::string> environment = {"XDG_STATE_HOME=" + folder + "/state",
                                                "XDG_DATA_HOME=" + folder + "/data"};
  for (auto _ : state) {
    state.PauseTiming();
    auto gateway = std::make_unique<Sandbox>();
    std::filesystem::remove_all(folder + "/state");
    std::filesystem::create_directories(folder);
    testing::WriteFileBytes(settings, "[KAVRON_Constants]\r\nTRANSURLSSL=" + gateway->url + "\r\n");
    state.ResumeTiming();

    const bench::ProcessRun run = bench::RunProcess(KavronProgram(), args, environment);

    state.PauseTiming();
    gateway.reset();
    // 1: some declined (without "Allow Duplicates" the file's repeated card numbers are).
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) > 1) {
      state.SkipWithError(("kavron ended with status " + std::to_string(run.status)).c_str());
      break;
    }
    state.ResumeTiming();
  }
}

void BM_BareCurlRun(benchmark::State& state) { BareCurlRun(state, false); }
void BM_BareCurlJournalRun(benchmark::State& state) { BareCurlRun(state, true); }

BENCHMARK(BM_ImportWindowRun)
    ->ArgsProduct({{kSmall, kLarge}, {1, 0}})
    ->ArgNames({"records", "allow_duplicates"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_CliRun)
    ->ArgsProduct({{kSmall, kLarge}, {1, 0}})
    ->ArgNames({"records", "allow_duplicates"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_BareCurlRun)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BareCurlJournalRun)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Keeps every repetition's real time per run (name and size) beside the console output.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[{run.run_name.function_name, run.run_name.args}].push_back(run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The median time of a run (its arguments as the benchmark names them) in
  // milliseconds; 0 when it did not run.
  double Median(const std::string& name, const std::string& args) const {
    const auto found = times_.find({name, args});
    if (found == times_.end()) return 0.0;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

 private:
  std::map<std::pair<std::string, std::string>, std::vector<double>> times_;
};

std::string WindowArgs(std::int64_t size, bool allow_duplicates) {
  return "records:" + std::to_string(size) + "/allow_duplicates:" + (allow_duplicates ? "1" : "0");
}

void PrintFigures(const MedianReporter& reporter) {
  const auto rate = [](std::int64_t size, double ms) { return static_cast<double>(size) * 1000.0 / ms; };
  for (const std::int64_t size : {kSmall, kLarge}) {
    const double bare = reporter.Median("BM_BareCurlRun", std::to_string(size));
    const double journaled = reporter.Median("BM_BareCurlJournalRun", std::to_string(size));
    if (bare > 0.0 && journaled > 0.0) {
      std::printf(
          "%lld records: bare libcurl %.0f records/s, with the journal %.0f records/s; ratio %.3f (goal >= "
          "0.95)\n",
          static_cast<long long>(size), rate(size, bare), rate(size, journaled), bare / journaled);
    }
    for (const bool allow : {true, false}) {
      for (const auto& [name, label, goal] : {std::tuple{"BM_ImportWindowRun", "import window", 0.8},
                                              std::tuple{"BM_CliRun", "kavron batch run", 0.95}}) {
        const double run = reporter.Median(name, WindowArgs(size, allow));
        if (run <= 0.0 || bare <= 0.0) continue;
        std::printf(
            "%lld records%s: %s with its journal %.0f records/s, bare libcurl %.0f records/s; ratio %.2f (goal >= "
            "%.2f)\n",
            static_cast<long long>(size), allow ? ", Allow Duplicates" : "", label, rate(size, run), rate(size, bare),
            bare / run, goal);
      }
    }
  }
  const auto growth = [&](const std::string& label, const std::string& name, const std::string& small,
                          const std::string& large) {
    const double s = reporter.Median(name, small);
    const double l = reporter.Median(name, large);
    if (s <= 0.0 || l <= 0.0) return;
    std::printf("%s: %lld -> %lld records takes %.1fx as long (goal <= 11)\n", label.c_str(),
                static_cast<long long>(kSmall), static_cast<long long>(kLarge), l / s);
  };
  growth("import window, Allow Duplicates", "BM_ImportWindowRun", WindowArgs(kSmall, true), WindowArgs(kLarge, true));
  growth("import window, no duplicates allowed", "BM_ImportWindowRun", WindowArgs(kSmall, false),
         WindowArgs(kLarge, false));
  growth("kavron batch run, Allow Duplicates", "BM_CliRun", WindowArgs(kSmall, true), WindowArgs(kLarge, true));
  growth("kavron batch run, no duplicates allowed", "BM_CliRun", WindowArgs(kSmall, false), WindowArgs(kLarge, false));
  growth("bare libcurl", "BM_BareCurlRun", std::to_string(kSmall), std::to_string(kLarge));
  growth("bare libcurl with the journal", "BM_BareCurlJournalRun", std::to_string(kSmall), std::to_string(kLarge));
}

}  // namespace

int main(int argc, char** argv) {
  testing::PrepareOffscreenEnvironment();
  kavron::ui::UseQtEventDispatcher();  // as the program runs
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  auto program = std::make_unique<Program>();
  the_program = program.get();
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintFigures(reporter);
  benchmark::Shutdown();
  program.reset();
  return 0;
}
