// A batch run through the import window (offscreen, the program's real windows with their
// default settings: the raw path, both log boxes off) against the sandbox on loopback,
// beside a bare libcurl loop posting the same envelopes, for generated files of 2,000 and
// 20,000 records. The window's run includes everything the operator waits for: the status
// bar after every record, the response grid gaining a row per reply, the log a line per
// record. Every run meets a fresh sandbox, so both loops see the same gateway state, and
// sends with "Allow Duplicates", so that the sandbox does not search its growing open
// batch for each record (its own cost would then grow with the run, in both loops).
// Prints records per second of each with their ratio (medians over the repetitions: run
// with --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true), and the
// growth of each from 2,000 to 20,000 records (10 when the run is linear).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form1_gateway_host.h"
#include "app/logic/request_document.h"
#include "app/startup.h"
#include "batch/batch_file.h"
#include "batch/batch_line.h"
#include "batch/batch_record.h"
#include "batch/import/frm_cc_import.h"
#include "batch/import_definition.h"
#include "batch/test_data.h"
#include "bench/bare_curl.h"
#include "log/log.h"
#include "sandbox/sandbox_server.h"
#include "services/transact_contract.h"
#include "tests/support/gui/offscreen_environment.h"
#include "tests/support/gui/scripted_dialogs.h"
#include "tests/support/transact_wire.h"
#include "ui/event_dispatcher.h"
#include "ui/string_grid.h"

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
std::vector<std::string> BatchLines(std::int64_t records) {
  return TestDataLines(LineFormat{}, static_cast<std::int32_t>(records), "123", "2099", {});
}

const std::string& BatchFile(std::int64_t records) {
  static std::map<std::int64_t, std::string> files;
  std::string& file = files[records];
  if (file.empty()) {
    file = (the_program->folder.path() + "/batch-" + QString::number(records) + ".ccdata").toStdString();
    WriteBatchFile(file, BatchLines(records));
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
    for (const std::string& line : BatchLines(records)) {
      const TransactionInputs inputs = RecordInputs(ReadRecordLine(line, {}), columns, true, {});
      envelopes.push_back(testing::PostXmlEnvelope(testing::WireForm::kRaw, BuildRequestDocument(inputs), settings));
    }
  }
  return envelopes;
}

// A new import window from the menu, the file imported, "Allow Duplicates" ticked, the log
// emptied.
TfrmccImport& ImportWindowWith(const std::string& file, const std::string& url) {
  TForm1& form = the_program->form();
  form.TransUrl->setText(QString::fromStdString(url));
  form.log().Clear();
  form.mnuDelimitedFormat->trigger();
  TfrmccImport& window = *form.findChildren<TfrmccImport*>(Qt::FindDirectChildrenOnly).back();
  the_program->dialogs.AnswerOpen(QString::fromStdString(file));
  window.btnImport->click();
  window.cbkAllowDuplicates->setChecked(true);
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
    TfrmccImport& window = ImportWindowWith(file, gateway->url);
    state.ResumeTiming();

    window.btnProcess->click();
    QApplication::processEvents();

    state.PauseTiming();
    if (window.lbCCDataIn->count() != 0 || form.AcceptedCount + form.DeclinedCount != records) {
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

void BM_BareCurlRun(benchmark::State& state) {
  const std::vector<std::string>& envelopes = Envelopes(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto gateway = std::make_unique<Sandbox>();
    auto poster = std::make_unique<bench::BareCurlPoster>(gateway->url, "SOAPAction;");
    state.ResumeTiming();

    for (const std::string& envelope : envelopes) {
      if (!poster->Post(envelope)) state.SkipWithError("bare libcurl post failed");
    }

    state.PauseTiming();
    poster.reset();
    gateway.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_ImportWindowRun)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BareCurlRun)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
  // The median time of a run in milliseconds; 0 when it did not run.
  double Median(const std::string& name, std::int64_t size) const {
    const auto found = times_.find({name, std::to_string(size)});
    if (found == times_.end()) return 0.0;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

 private:
  std::map<std::pair<std::string, std::string>, std::vector<double>> times_;
};

void PrintFigures(const MedianReporter& reporter) {
  for (const std::int64_t size : {kSmall, kLarge}) {
    const double window = reporter.Median("BM_ImportWindowRun", size);
    const double bare = reporter.Median("BM_BareCurlRun", size);
    if (window <= 0.0 || bare <= 0.0) continue;
    const double window_rate = static_cast<double>(size) * 1000.0 / window;
    const double bare_rate = static_cast<double>(size) * 1000.0 / bare;
    std::printf("%lld records: import window %.0f records/s, bare libcurl %.0f records/s; ratio %.2f (goal >= 0.9)\n",
                static_cast<long long>(size), window_rate, bare_rate, window_rate / bare_rate);
  }
  for (const char* name : {"BM_ImportWindowRun", "BM_BareCurlRun"}) {
    const double small = reporter.Median(name, kSmall);
    const double large = reporter.Median(name, kLarge);
    if (small <= 0.0 || large <= 0.0) continue;
    std::printf("%s: %lld -> %lld records takes %.1fx as long (goal <= 11)\n", name, static_cast<long long>(kSmall),
                static_cast<long long>(kLarge), large / small);
  }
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
