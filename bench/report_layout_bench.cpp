// Splitting and laying out an Open Batch report of 10,000 and 100,000 records (about
// 4 MB and 40 MB) into the real result grid, offscreen, as the Request button's work
// after the reply has arrived: SplitReportRecords with the real event pump and the
// status caption, the finishing (FinishResultGrid, which fits every column), the grid
// shown and painted. Beside it, as the bare baseline, pugixml parsing the same document
// into memory kept from run to run (PugixmlFloor), so that it does the same work at
// both sizes. Prints the ratio of the two at each size, the growth from 10,000 to
// 100,000 records of both, and, from an instrumented run of each size, the longest time
// between two calls of the pump (Terminate answers within it) and between two runs of
// the window's events, and the peak memory the run adds over the document's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratios.h"
#include "bench/pugixml_floor.h"
#include "bench/report_texts.h"
#include "core/report_records.h"
#include "tests/support/gui/offscreen_environment.h"
#include "ui/event_dispatcher.h"
#include "ui/panel.h"
#include "ui/pump.h"
#include "ui/string_grid.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {10'000, 100'000};

const std::string& Report(int records) {
  static std::map<int, std::string> reports;
  auto found = reports.find(records);
  if (found == reports.end()) found = reports.emplace(records, kavron::bench::OpenBatchReport(records)).first;
  return found->second;
}

// The part of the main window the work touches: the result panel, whose caption is the
// status line, holding the result grid.
class ResultArea {
 public:
  ResultArea() {
    window_.resize(771, 400);
    auto* layout = new QVBoxLayout(&window_);
    panel_ = new kavron::ui::Panel;
    layout->addWidget(panel_);
    grid_ = new kavron::ui::StringGrid;
    (new QVBoxLayout(panel_))->addWidget(grid_);
    window_.show();
  }

  kavron::ui::Panel& Panel() { return *panel_; }
  kavron::ui::StringGrid& Grid() { return *grid_; }

  // The grid as the request leaves it before the call: hidden, 2 rows, 1 column.
  void Reset() {
    grid_->SetVisible(false);
    grid_->ClearCells();
    grid_->SetRowCount(2);
    grid_->SetColCount(1);
    grid_->SetFixedRows(1);
    QApplication::processEvents();
  }

 private:
  QWidget window_;
  kavron::ui::Panel* panel_;
  kavron::ui::StringGrid* grid_;
};

// The window as the splitter sees it: the real pump, the panel's caption. Instrumented,
// it notes the longest time between two pumps and samples the heap in use.
class BenchHost : public kavron::ReportHost {
 public:
  BenchHost(ResultArea& area, bool instrumented) : area_(area), instrumented_(instrumented) {}

  kavron::Grid& ResultGrid() override { return area_.Grid(); }
  bool StopRequested() const override { return false; }
  void ProcessEvents() override {
    if (instrumented_) Note();
    kavron::ui::PumpEvents();
  }
  void ShowErrorAnswer(const std::string&) override {}
  void ShowStatus(const std::string& caption) override { area_.Panel().SetCaption(QString::fromStdString(caption)); }
  void SetAmountColumn(int) override {}

  // Counts a pump, and the time and heap since the last.
  void Note() {
    const Clock::time_point now = Clock::now();
    if (calls_ > 0) longest_gap_ = std::max(longest_gap_, now - last_);
    last_ = now;
    if (calls_++ % 256 == 0) SampleHeap();
  }
  void SampleHeap() { peak_heap_ = std::max(peak_heap_, HeapInUse()); }

  static std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
  }

  Clock::duration LongestGap() const { return longest_gap_; }
  std::size_t PeakHeap() const { return peak_heap_; }

 private:
  ResultArea& area_;
  bool instrumented_;
  long calls_ = 0;
  Clock::time_point last_;
  Clock::duration longest_gap_{};
  std::size_t peak_heap_ = 0;
};

// How long each part of the work took.
struct Phases {
  Clock::duration split_and_fill{};  // SplitReportRecords, FillResultGrid with it
  Clock::duration finish{};          // FinishResultGrid: the counts, every column fitted
  Clock::duration show{};            // the grid shown and painted
};

// The Request button's work once the reply is in: split, lay out, finish, show, paint.
Phases LayOut(ResultArea& area, BenchHost& host, const std::string& reply) {
  Phases phases;
  const Clock::time_point start = Clock::now();
  kavron::SplitReportRecords(host, reply, kavron::kReportLayouts[kavron::kOpenBatch]);
  const Clock::time_point split = Clock::now();
  kavron::FinishResultGrid(area.Grid());
  const Clock::time_point finished = Clock::now();
  area.Panel().SetCaption(QString());
  area.Grid().SetVisible(true);
  QApplication::processEvents();
  phases.split_and_fill = split - start;
  phases.finish = finished - split;
  phases.show = Clock::now() - finished;
  return phases;
}

// Each run on a grid of its own, made and removed outside the time: a grid remembers
// the widths of the texts it has shown, and a report's texts are new to it.
void BM_LayOutInResultGrid(benchmark::State& state) {
  const std::string& reply = Report(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto area = std::make_unique<ResultArea>();
    area->Reset();
    state.ResumeTiming();
    BenchHost host(*area, false);
    LayOut(*area, host, reply);
    benchmark::DoNotOptimize(area->Grid().RowCount());
    state.PauseTiming();
    area.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(reply.size()));
}

void BM_PugixmlParse(benchmark::State& state) {
  const std::string& reply = Report(static_cast<int>(state.range(0)));
  kavron::bench::PugixmlFloor floor(reply.size());
  floor.Parse(reply);
  for (auto _ : state) benchmark::DoNotOptimize(floor.Parse(reply));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(reply.size()));
}

// One instrumented run on a grid of its own: the longest gap between pumps and the heap
// the run adds.
void Instrumented(int records) {
  const std::string& reply = Report(records);
  ResultArea area;
  area.Reset();
  const std::size_t before = BenchHost::HeapInUse();
  BenchHost host(area, true);
  // The window's answer time: the longest gap between two runs of a timer that asks to
  // run every millisecond.
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longest_event_gap = 0;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest_event_gap = std::max(longest_event_gap, now - last);
    last = now;
  });
  ticks.start(1);
  clock.start();
  host.Note();
  const Phases phases = LayOut(area, host, reply);
  host.Note();
  longest_event_gap = std::max(longest_event_gap, clock.nsecsElapsed() - last);
  host.SampleHeap();
  const double added = static_cast<double>(host.PeakHeap() - std::min(host.PeakHeap(), before));
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::printf(
      "%7d records (%5.1f MB): longest gap between pumps %7.1f ms, between runs of the window's events %7.1f ms,"
      " peak memory added %.2f x the document; split and fill %.1f ms, finish (fit) %.1f ms, show %.1f ms\n",
      records, static_cast<double>(reply.size()) / 1e6, ms(host.LongestGap()),
      static_cast<double>(longest_event_gap) / 1e6, added / static_cast<double>(reply.size()),
      ms(phases.split_and_fill), ms(phases.finish), ms(phases.show));
}

}  // namespace

int main(int argc, char** argv) {
  kavron::testing::PrepareOffscreenEnvironment();
  kavron::ui::UseQtEventDispatcher();  // as the program runs
  QApplication app(argc, argv);
  std::vector<char*> args = kavron::bench::WithRepetitions(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  for (const int size : kSizes) {
    benchmark::RegisterBenchmark("LayOutInResultGrid", BM_LayOutInResultGrid)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PugixmlParse", BM_PugixmlParse)->Arg(size)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&count, args.data());
  kavron::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  kavron::bench::MedianReporter::PrintRatioHeading("lay out", "pugixml");
  for (const int size : kSizes) {
    const std::string arg = std::to_string(size);
    reporter.PrintRatio(arg + " records", "LayOutInResultGrid/" + arg, "PugixmlParse/" + arg);
  }
  const auto growth = [&](const char* name) {
    const double small = reporter.Seconds(std::string(name) + "/10000");
    const double large = reporter.Seconds(std::string(name) + "/100000");
    return small > 0 ? large / small : 0.0;
  };
  std::printf("growth from 10,000 to 100,000 records: lay out %.1f, pugixml %.1f\n", growth("LayOutInResultGrid"),
              growth("PugixmlParse"));
  for (const int size : kSizes) Instrumented(size);
  benchmark::Shutdown();
  return 0;
}
