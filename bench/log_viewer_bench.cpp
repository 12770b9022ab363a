// Appending to the log viewer (offscreen) against building the same text in a plain
// std::string: 100,000 short lines and one 10 MB line. Prints both times and their ratio.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "log/viewer/frm_log_viewer.h"
#include "log/viewer/log_printing.h"
#include "tests/support/gui/offscreen_environment.h"

namespace {

constexpr int kLines = 100'000;
constexpr std::size_t kHugeLine = 10'000'000;

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> made;
    for (int i = 0; i < kLines; ++i) {
      made.push_back("<soap:Envelope><PostXMLResult>line " + std::to_string(i) + "</PostXMLResult></soap:Envelope>");
    }
    made.emplace_back(kHugeLine, 'x');
    return made;
  }();
  return lines;
}

// The viewer shown, the lines appended and the event loop run until they are on display.
void BM_ViewerAppend(benchmark::State& state) {
  const auto& lines = Lines();
  for (auto _ : state) {
    state.PauseTiming();
    auto* viewer = new kavron::TfrmLogViewer;
    viewer->ShowOrRaise();
    QApplication::processEvents();
    state.ResumeTiming();
    for (const std::string& line : lines) viewer->log().Append(line);
    QApplication::processEvents();
    state.PauseTiming();
    delete viewer;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ViewerAppend)->Unit(benchmark::kMillisecond)->Iterations(3);

// The 10 MB line alone appended to the shown viewer, until it is on display.
void BM_ViewerAppendHugeLine(benchmark::State& state) {
  const std::string& huge = Lines().back();
  kavron::TfrmLogViewer viewer;
  viewer.ShowOrRaise();
  QApplication::processEvents();
  for (auto _ : state) {
    viewer.log().Append(huge);
    QApplication::processEvents();
    state.PauseTiming();
    viewer.log().Clear();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ViewerAppendHugeLine)->Unit(benchmark::kMillisecond)->Iterations(5);

// Printing one line of state.range(0) characters without a blank (the costliest to
// wrap) to a PDF file: the time grows in proportion to the line.
void BM_PrintLongLineToPdf(benchmark::State& state) {
  const std::vector<std::string> lines = {std::string(static_cast<std::size_t>(state.range(0)), 'x')};
  const QString pdf = QDir::temp().filePath("kavron-log-viewer-bench.pdf");
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    kavron::PrintLog(lines, QFont("Tahoma", 8), printer);
  }
  QFile::remove(pdf);
}
BENCHMARK(BM_PrintLongLineToPdf)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond)->Iterations(2);

// One short line appended and shown (the event loop run, the window repainted) on a
// log already holding state.range(0) lines: the cost of a line does not grow with the log.
void BM_ViewerAppendOneShownLine(benchmark::State& state) {
  const auto& lines = Lines();
  kavron::TfrmLogViewer viewer;
  for (int i = 0; i < state.range(0); ++i) viewer.log().Append(lines[static_cast<std::size_t>(i)]);
  viewer.ShowOrRaise();
  QApplication::processEvents();
  std::size_t next = 0;
  for (auto _ : state) {
    viewer.log().Append(lines[next++ % kLines]);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_ViewerAppendOneShownLine)->Arg(0)->Arg(kLines)->Unit(benchmark::kMicrosecond);

void BM_PlainString(benchmark::State& state) {
  const auto& lines = Lines();
  for (auto _ : state) {
    std::string text;
    for (const std::string& line : lines) {
      text += line;
      text += '\n';
    }
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_PlainString)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each benchmark's mean real time for the ratios printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? 0 : found->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  kavron::testing::PrepareOffscreenEnvironment();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double viewer = reporter.Time("BM_ViewerAppend");
  const double plain = reporter.Time("BM_PlainString");
  if (viewer > 0 && plain > 0) {
    std::printf("100,000 lines + one 10 MB line: viewer %.1f ms, plain std::string %.1f ms, ratio %.1f\n", viewer,
                plain, viewer / plain);
  }
  benchmark::Shutdown();
  return 0;
}
