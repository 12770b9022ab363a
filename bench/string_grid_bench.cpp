// Filling the string grid row by row, as a report or a batch run does, 10,000 and
// 100,000 rows of eight columns, in the real grid (offscreen, shown, timed until it is
// drawn), beside the bare work of the same fill: the same texts made and kept in rows
// of a plain vector. Prints the ratio of the two at each size and the time per row at
// 100,000 rows over that at 10,000 (about 1 when filling is linear).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_ratios.h"
#include "tests/support/gui/offscreen_environment.h"
#include "ui/event_dispatcher.h"
#include "ui/string_grid.h"

namespace {

constexpr int kColumns = 8;
constexpr int kSizes[] = {10'000, 100'000};

// The text of a cell: a few repeat in every column, most differ from row to row.
std::string Text(int col, int row) {
  return "value " + std::to_string(col) + "." + std::to_string(row % (col * 997 + 1));
}

void BM_FillStringGrid(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    QWidget panel;
    panel.resize(900, 500);
    auto* grid = new kavron::ui::StringGrid(&panel);
    grid->resize(900, 500);
    panel.show();
    QApplication::processEvents();
    state.ResumeTiming();
    grid->SetColCount(kColumns);
    for (int row = 1; row <= rows; ++row) {
      for (int col = 0; col < kColumns; ++col) grid->SetCell(col, row, Text(col, row));
      grid->SetRowCount(grid->RowCount() + 1);
    }
    QApplication::processEvents();
    panel.repaint();
    benchmark::DoNotOptimize(grid->model()->rowCount());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_FillVector(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<std::vector<std::string>> cells;
    for (int row = 1; row <= rows; ++row) {
      cells.emplace_back();
      for (int col = 0; col < kColumns; ++col) cells.back().push_back(Text(col, row));
    }
    benchmark::DoNotOptimize(cells.data());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace

int main(int argc, char** argv) {
  kavron::testing::PrepareOffscreenEnvironment();
  kavron::ui::UseQtEventDispatcher();  // as the program runs
  QApplication app(argc, argv);
  for (const int size : kSizes) {
    benchmark::RegisterBenchmark("FillStringGrid", BM_FillStringGrid)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FillVector", BM_FillVector)->Arg(size)->Unit(benchmark::kMillisecond);
  }
  std::vector<char*> args = kavron::bench::WithRepetitions(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  kavron::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  kavron::bench::MedianReporter::PrintRatioHeading("string grid", "vector");
  for (const int size : kSizes) {
    const std::string arg = "/" + std::to_string(size);
    reporter.PrintRatio(std::to_string(size) + " rows", "FillStringGrid" + arg, "FillVector" + arg);
  }
  const double small = reporter.Seconds("FillStringGrid/10000");
  const double large = reporter.Seconds("FillStringGrid/100000");
  if (small > 0 && large > 0) std::printf("time per row, 100,000 rows / 10,000 rows: %.2f\n", large / small / 10);
  benchmark::Shutdown();
  return 0;
}
