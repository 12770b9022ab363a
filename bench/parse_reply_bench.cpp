// ParseReply beside a bare baseline that only counts the "><" cuts of the same text, in
// the in-memory grid and in the window's real string grid (offscreen, shown, its events
// let run by the program's pump, timed until the grid is drawn):
// - a realistic reply of 1 MB and 10 MB, starting a new series (a header row and a
//   column per field) and as a later reply of a series (a row);
// - one text holding many replies of twelve fields, in both grids;
// - shapes that once took quadratic time, at 64 KB, 1 MB and 10 MB, in memory.
// Prints each run's ratio to its baseline (medians of the repetitions), how the times
// grow from 1 MB to 10 MB, and the longest gap between two runs of the window's
// events while the 10 MB reply is laid out in the real grid.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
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

constexpr std::size_t kKB64 = 64 * 1024;
constexpr std::size_t kMB1 = 1'000'000;
constexpr std::size_t kMB10 = 10'000'000;

using Generator = std::string (*)(std::size_t);

struct Shape {
  const char* name;
  Generator generate;
  std::vector<std::size_t> sizes;
  bool real_grid;  // also into the real string grid
};

const Shape kShapes[] = {
    {"fields", FieldsReply, {kMB1, kMB10}, true},
    {"many replies", ManyReplies, {kMB1, kMB10}, true},
    {"empty elements, text", EmptyElementsThenText, {kKB64, kMB1, kMB10}, false},
    {"empty tags, reply ends", EmptyTagsThenReplyEnds, {kKB64, kMB1, kMB10}, false},
    {"replies repeated", RepliesRepeated, {kKB64, kMB1, kMB10}, false},
    {"unclosed", UnclosedReply, {kKB64, kMB1, kMB10}, false},
};

// reply_count 1 starts a new series, 2 is a later reply of one.
const std::int32_t kReplyCounts[] = {1, 2};

std::string Name(const char* kind, const Shape& shape, std::int32_t reply_count, std::size_t size) {
  return std::string(kind) + "/" + shape.name + (reply_count == 1 ? "/new series" : "/later reply") + "/" +
         std::to_string(size);
}

const std::string& Text(const Shape& shape, std::size_t size) {
  static std::map<std::pair<const Shape*, std::size_t>, std::string> texts;
  std::string& text = texts[{&shape, size}];
  if (text.empty()) text = shape.generate(size);
  return text;
}

void InMemory(benchmark::State& state, const Shape* shape, std::int32_t reply_count, std::size_t size) {
  const std::string& reply = Text(*shape, size);
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<MemoryWindow>();
    window->reply_count = reply_count;
    state.ResumeTiming();
    ParseReply(*window, reply);
    benchmark::DoNotOptimize(window->grid.ColCount());
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}

// Before every run the grid is emptied; for a new series its panel is then hidden, as
// a reset of the series does, for a later reply it stays on screen. The time runs until
// the grid and its view are up to date and drawn.
void Empty(GridWindow& window, std::int32_t reply_count) {
  window.ResetSeries();
  DoResponseGrid(window.grid);
  window.grid.SyncView();
  window.log.clear();
  window.panel.setVisible(reply_count != 1);
  QApplication::processEvents();
}

void RealGrid(benchmark::State& state, const Shape* shape, std::int32_t reply_count, std::size_t size) {
  const std::string& reply = Text(*shape, size);
  GridWindow window;
  window.reply_count = reply_count;
  for (auto _ : state) {
    state.PauseTiming();
    Empty(window, reply_count);
    state.ResumeTiming();
    ParseReply(window, reply);
    window.Settle();
  }
}

// The longest time between two runs of the window's events while the 10 MB reply is
// parsed into the real grid and drawn (a timer asks to run every millisecond).
void LongestGap(benchmark::State& state, std::int32_t reply_count) {
  const std::string& reply = Text(kShapes[0], kMB10);
  GridWindow window;
  window.reply_count = reply_count;
  for (auto _ : state) {
    state.PauseTiming();
    Empty(window, window.reply_count);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
    ticks.start(1);
    clock.start();
    state.ResumeTiming();
    ParseReply(window, reply);
    window.Settle();
    state.PauseTiming();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    state.counters["longest_gap_ms"] = static_cast<double>(longest) / 1e6;
    state.ResumeTiming();
  }
}

void Baseline(benchmark::State& state, const Shape* shape, std::size_t size) {
  const std::string& reply = Text(*shape, size);
  for (auto _ : state) benchmark::DoNotOptimize(CountCuts(reply));
}

void Register() {
  for (const Shape& shape : kShapes) {
    for (const std::size_t size : shape.sizes) {
      const bool large = size >= kMB10;
      benchmark::RegisterBenchmark(("CountCuts/" + std::string(shape.name) + "/" + std::to_string(size)).c_str(),
                                   Baseline, &shape, size)
          ->Unit(benchmark::kMillisecond);
      for (const std::int32_t reply_count : kReplyCounts) {
        if (!shape.real_grid && reply_count == 2) continue;  // the shapes' cost is the scan's
        benchmark::RegisterBenchmark(Name("InMemory", shape, reply_count, size).c_str(), InMemory, &shape, reply_count,
                                     size)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(large ? 2 : 10);
        if (!shape.real_grid) continue;
        benchmark::RegisterBenchmark(Name("RealGrid", shape, reply_count, size).c_str(), RealGrid, &shape, reply_count,
                                     size)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
      }
    }
  }
  for (const std::int32_t reply_count : kReplyCounts) {
    benchmark::RegisterBenchmark(Name("LongestGap", kShapes[0], reply_count, kMB10).c_str(), LongestGap, reply_count)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
}

void PrintRatios(const MedianReporter& reporter) {
  MedianReporter::PrintRatioHeading("ParseReply", "CountCuts");
  for (const Shape& shape : kShapes) {
    for (const char* grid : {"InMemory", "RealGrid"}) {
      for (const std::int32_t reply_count : kReplyCounts) {
        for (const std::size_t size : shape.sizes) {
          const std::string name = Name(grid, shape, reply_count, size);
          reporter.PrintRatio(name, name, "CountCuts/" + std::string(shape.name) + "/" + std::to_string(size));
        }
        const double mb1 = reporter.Seconds(Name(grid, shape, reply_count, kMB1));
        const double mb10 = reporter.Seconds(Name(grid, shape, reply_count, kMB10));
        if (mb1 > 0 && mb10 > 0) {
          std::printf("%-58s %11.1f (CountCuts %.1f)\n", (Name(grid, shape, reply_count, 0) + ": 10 MB / 1 MB").c_str(),
                      mb10 / mb1,
                      reporter.Seconds("CountCuts/" + std::string(shape.name) + "/" + std::to_string(kMB10)) /
                          reporter.Seconds("CountCuts/" + std::string(shape.name) + "/" + std::to_string(kMB1)));
        }
      }
    }
  }
  std::printf("\n");
  for (const std::int32_t reply_count : kReplyCounts) {
    const std::string gap = Name("LongestGap", kShapes[0], reply_count, kMB10);
    const double longest = reporter.Largest(gap, "longest_gap_ms");
    if (longest > 0) {
      std::printf("%s: longest gap between runs of the window's events %.1f ms (median of the runs %.1f ms)\n",
                  gap.c_str(), longest, reporter.Counter(gap, "longest_gap_ms"));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::PrepareOffscreenEnvironment();
  kavron::ui::UseQtEventDispatcher();  // as the program runs
  QApplication app(argc, argv);
  Register();
  std::vector<char*> args = WithRepetitions(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
