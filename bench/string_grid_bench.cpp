// Filling the string grid row by row, as a report or a batch run does: the cost per
// row with 10,000 and 100,000 rows, and their ratio (about 1 when filling is linear).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "ui/event_dispatcher.h"
#include "ui/string_grid.h"

namespace {

constexpr int kColumns = 8;

void BM_FillRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    kavron::ui::StringGrid grid;
    grid.SetColCount(kColumns);
    for (int row = 1; row <= rows; ++row) {
      for (int col = 0; col < kColumns; ++col) grid.SetCell(col, row, "value " + std::to_string(col));
      grid.SetRowCount(grid.RowCount() + 1);
    }
    grid.SyncView();
    benchmark::DoNotOptimize(grid.model()->rowCount());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FillRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Keeps the time per row of every run, to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      const double rows = std::stod(name.substr(name.find('/') + 1));
      per_row[name] = run.GetAdjustedRealTime() / rows;
    }
  }
  std::map<std::string, double> per_row;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  kavron::ui::UseQtEventDispatcher();  // as the program runs
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto small = reporter.per_row.find("BM_FillRows/10000");
  const auto large = reporter.per_row.find("BM_FillRows/100000");
  if (small != reporter.per_row.end() && large != reporter.per_row.end()) {
    std::printf("time per row, 100,000 rows / 10,000 rows: %.2f\n", large->second / small->second);
  }
  return 0;
}
