// The log viewer (offscreen, shown): lines appended and shown, against building the
// same text in a plain std::string: 10,000 short lines and one 1 MB line, and 100,000
// short lines and one 10 MB line. Also one line appended and drawn on a log of 100,000
// and 1,000,000 lines beside the same on an empty log (the same cost for all), and
// printing a long line. Prints each measure's ratio to its baseline (medians of
// repetitions run in random order).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratios.h"
#include "tests/support/gui/offscreen_environment.h"
#include "ui/event_dispatcher.h"
#include "windows/log_viewer/frm_log_viewer.h"
#include "windows/log_viewer/log_printing.h"
#include "windows/log_viewer/log_view.h"

namespace {

using kavron::bench::MedianReporter;

constexpr int kSizes[] = {10'000, 100'000};  // short lines; the long line has 100 characters per short one

std::string ShortLine(int i) {
  return "<soap:Envelope><PostXMLResult>line " + std::to_string(i) + "</PostXMLResult></soap:Envelope>";
}

const std::vector<std::string>& Lines(int count) {
  static std::map<int, std::vector<std::string>> lines;
  std::vector<std::string>& made = lines[count];
  if (made.empty()) {
    for (int i = 0; i < count; ++i) made.push_back(ShortLine(i));
    made.emplace_back(static_cast<std::size_t>(count) * 100, 'x');
  }
  return made;
}

// The viewer shown, the lines appended and the event loop run until they are drawn.
void BM_ViewerAppend(benchmark::State& state) {
  const auto& lines = Lines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto viewer = std::make_unique<kavron::TfrmLogViewer>();
    viewer->ShowOrRaise();
    QApplication::processEvents();
    state.ResumeTiming();
    for (const std::string& line : lines) viewer->log().Append(line);
    QApplication::processEvents();
    viewer->Result->viewport()->repaint();
    state.PauseTiming();
    viewer.reset();
    state.ResumeTiming();
  }
}

void BM_PlainString(benchmark::State& state) {
  const auto& lines = Lines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string text;
    for (const std::string& line : lines) {
      text += line;
      text += '\n';
    }
    benchmark::DoNotOptimize(text.data());
  }
}

// One short line appended and drawn on a log already holding state.range(0) lines.
void BM_ViewerAppendOneShownLine(benchmark::State& state) {
  kavron::TfrmLogViewer viewer;
  for (int i = 0; i < state.range(0); ++i) viewer.log().Append(ShortLine(i));
  viewer.ShowOrRaise();
  QApplication::processEvents();
  int next = 0;
  for (auto _ : state) {
    viewer.log().Append(ShortLine(next++));
    QApplication::processEvents();
    viewer.Result->viewport()->repaint();
  }
}

// Printing one line of state.range(0) characters without a blank (the costliest to
// wrap) to a PDF file: the time grows in proportion to the line.
void BM_PrintLongLineToPdf(benchmark::State& state) {
  const std::vector<std::string> lines = {std::string(static_cast<std::size_t>(state.range(0)), 'x')};
  const QString pdf = QDir::temp().filePath("kavron-log-viewer-bench.pdf");
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    kavron::PrintLog(lines, QFont("Tahoma", 8), "Kavron Demo XML log", printer);
  }
  QFile::remove(pdf);
}

}  // namespace

int main(int argc, char** argv) {
  kavron::testing::PrepareOffscreenEnvironment();
  kavron::ui::UseQtEventDispatcher();  // as the program runs
  QApplication app(argc, argv);
  for (const int size : kSizes) {
    benchmark::RegisterBenchmark("BM_ViewerAppend", BM_ViewerAppend)
        ->Arg(size)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_PlainString", BM_PlainString)->Arg(size)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_ViewerAppendOneShownLine", BM_ViewerAppendOneShownLine)
      ->Arg(0)
      ->Arg(100'000)
      ->Arg(1'000'000)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_PrintLongLineToPdf", BM_PrintLongLineToPdf)
      ->Arg(100'000)
      ->Arg(400'000)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2);

  std::vector<char*> args = kavron::bench::WithRepetitions(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  MedianReporter::PrintRatioHeading("viewer", "std::string");
  for (const int size : kSizes) {
    const std::string arg = "/" + std::to_string(size);
    reporter.PrintRatio(std::to_string(size) + " lines + one line of " + std::to_string(size / 10'000) + " MB",
                        "BM_ViewerAppend" + arg, "BM_PlainString" + arg);
  }
  MedianReporter::PrintRatioHeading("on a long log", "on an empty log");
  for (const char* log : {"100000", "1000000"}) {
    reporter.PrintRatio(std::string("one line shown on a log of ") + log + " lines",
                        std::string("BM_ViewerAppendOneShownLine/") + log, "BM_ViewerAppendOneShownLine/0");
  }
  benchmark::Shutdown();
  return 0;
}
