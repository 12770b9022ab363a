// A batch run's replies: N single-record replies parsed one after the other into one
// real string grid (offscreen, shown, its events let run by the program's pump), a row
// each under the header of the first, beside the bare scan of the same N replies (their
// "><" cuts counted). N = 1,000, 10,000 and 50,000. Prints the time per record, the
// ratio to the baseline, and how the time grows with N (10 for linear at ten times the
// records).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratios.h"
#include "bench/reply_texts.h"
#include "tests/support/gui/offscreen_environment.h"
#include "ui/event_dispatcher.h"

namespace {

using namespace kavron;
using namespace kavron::bench;

constexpr int kRecordCounts[] = {1'000, 10'000, 50'000};

const std::vector<std::string>& Replies(int count) {
  static std::vector<std::string> replies;
  while (static_cast<int>(replies.size()) < count) replies.push_back(SaleReply(static_cast<int>(replies.size())));
  return replies;
}

// ReplyCount rises with every transaction of the run, as the batch importer raises it.
void Series(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string>& replies = Replies(count);
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<GridWindow>();
    window->ResetSeries();  // a batch run starts a new series
    QApplication::processEvents();
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      window->reply_count = i + 1;
      window->log.clear();
      ParseReply(*window, replies[static_cast<std::size_t>(i)]);
    }
    window->Settle();
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BareScan(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string>& replies = Replies(count);
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(CountCuts(replies[static_cast<std::size_t>(i)]));
  }
  state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

int main(int argc, char** argv) {
  testing::PrepareOffscreenEnvironment();
  kavron::ui::UseQtEventDispatcher();  // as the program runs
  QApplication app(argc, argv);
  for (const int count : kRecordCounts) {
    benchmark::RegisterBenchmark("Series", Series)->Arg(count)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BareScan", BareScan)->Arg(count)->Unit(benchmark::kMillisecond);
  }
  std::vector<char*> args = WithRepetitions(argc, argv);
  int arg_count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&arg_count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  MedianReporter::PrintRatioHeading("series", "bare scan");
  for (const int count : kRecordCounts) {
    const std::string arg = "/" + std::to_string(count);
    reporter.PrintRatio(std::to_string(count) + " records", "Series" + arg, "BareScan" + arg);
  }
  std::printf("\n%-20s %16s %16s\n", "records", "series µs/record", "scan µs/record");
  for (const int count : kRecordCounts) {
    const std::string arg = "/" + std::to_string(count);
    std::printf("%-20d %16.1f %16.1f\n", count, reporter.Seconds("Series" + arg) / count * 1e6,
                reporter.Seconds("BareScan" + arg) / count * 1e6);
  }
  const double s1 = reporter.Seconds("Series/1000");
  const double s10 = reporter.Seconds("Series/10000");
  const double s50 = reporter.Seconds("Series/50000");
  if (s1 > 0 && s10 > 0) std::printf("series, 10,000 / 1,000 records: %.1f (linear: 10)\n", s10 / s1);
  if (s10 > 0 && s50 > 0) std::printf("series, 50,000 / 10,000 records: %.1f (linear: 5)\n", s50 / s10);
  benchmark::Shutdown();
  return 0;
}
