// ParseReply on generated replies of 10 KB, 1 MB and 10 MB beside a baseline that only
// counts the "><" cuts of the same text. Prints, per reply shape, the parse's cost
// relative to the baseline at each size and how the times grow from 1 MB to 10 MB
// (about 10 for a linear scan; a little more where the larger text no longer fits the
// processor's caches, as the baseline's own growth shows).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/logic/reply_parser.h"
#include "grid/memory_grid.h"

namespace {

constexpr std::size_t kSizes[] = {10'000, 1'000'000, 10'000'000};

// A window with "Log Result XML" checked, on the Transactions page; reply_count 1
// writes the reply with its header row, 2 as a later row of the series.
class BenchWindow : public kavron::ReplyHost {
 public:
  explicit BenchWindow(std::int32_t reply_count) : reply_count_(reply_count) {}

  kavron::MemoryGrid grid;
  std::vector<std::string> log;

  kavron::Grid& ResponseGrid() override { return grid; }
  std::int32_t ReplyCount() const override { return reply_count_; }
  void SetReplyCount(std::int32_t) override {}
  bool CloseBatchMode() const override { return false; }
  bool LogResultXml() const override { return true; }
  void RaiseAcceptedCount() override {}
  void RaiseDeclinedCount() override {}
  void AppendLog(std::string line) override { log.push_back(std::move(line)); }
  void ShowErrorAnswer(const std::string&) override {}
  void ProcessEvents() override {}
  void ShowResponsePanel() override {}

 private:
  std::int32_t reply_count_;
};

// A reply envelope of the raw path: leading fields, then a datablock of records whose
// field names repeat, to at least size bytes.
std::string FieldsReply(std::size_t size) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope><soap:Body><PostXMLResponse><PostXMLResult>"
      "<reply><transtype>Sale</transtype><responsecode>0</responsecode><gateid>G1</gateid><datablock>";
  for (int i = 0; text.size() < size; ++i) {
    const std::string n = std::to_string(i % 50);
    text += "<field" + n + ">value " + std::to_string(i) + "</field" + n + ">";
  }
  return text + "</datablock></reply></PostXMLResult></PostXMLResponse></soap:Body></soap:Envelope>";
}

// A malformed reply whose start tags are never closed: every field's end tag is looked
// for and not found. Parsed as a later reply of a series, so that the figure is the
// scan's and not that of a header row with a column per tag.
std::string UnclosedReply(std::size_t size) {
  std::string text = "<reply>";
  for (int i = 0; text.size() < size; ++i) text += "<open" + std::to_string(i % 50) + ">";
  return text + "</reply>";
}

using Generator = std::string (*)(std::size_t);

struct Shape {
  const char* name;
  Generator generate;
  std::int32_t reply_count;
};

constexpr Shape kShapes[] = {{"fields", FieldsReply, 1}, {"unclosed", UnclosedReply, 2}};

void ParseBench(benchmark::State& state, const Shape& shape) {
  const std::string reply = shape.generate(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    BenchWindow window(shape.reply_count);
    kavron::ParseReply(window, reply);
    benchmark::DoNotOptimize(window.grid.ColCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(reply.size()));
}

void CountCutsBench(benchmark::State& state, const Shape& shape) {
  const std::string reply = shape.generate(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::size_t cuts = 0;
    for (std::size_t at = reply.find("><"); at != std::string::npos; at = reply.find("><", at + 1)) ++cuts;
    benchmark::DoNotOptimize(cuts);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(reply.size()));
}

// Keeps each run's time per iteration by name, to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

void Register(const Shape& shape) {
  for (const std::size_t size : kSizes) {
    const auto bytes = static_cast<std::int64_t>(size);
    benchmark::RegisterBenchmark((std::string("ParseReply/") + shape.name).c_str(), ParseBench, shape)
        ->Arg(bytes)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("CountCuts/") + shape.name).c_str(), CountCutsBench, shape)
        ->Arg(bytes)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const Shape& shape : kShapes) Register(shape);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%-10s %10s %22s\n", "shape", "size", "ParseReply / CountCuts");
  for (const Shape& s : kShapes) {
    const std::string shape = s.name;
    for (const std::size_t size : kSizes) {
      const std::string arg = "/" + std::to_string(size);
      const double parse = reporter.seconds["ParseReply/" + shape + arg];
      const double count = reporter.seconds["CountCuts/" + shape + arg];
      if (parse > 0 && count > 0) std::printf("%-10s %10zu %22.1f\n", shape.c_str(), size, parse / count);
    }
    const auto growth = [&](const char* bench) {
      const double mb1 = reporter.seconds[bench + ("/" + shape) + "/1000000"];
      const double mb10 = reporter.seconds[bench + ("/" + shape) + "/10000000"];
      return mb1 > 0 ? mb10 / mb1 : 0.0;
    };
    const double parse = growth("ParseReply");
    const double count = growth("CountCuts");
    if (parse > 0 && count > 0)
      std::printf("%-10s 10 MB / 1 MB: ParseReply %.1f, CountCuts %.1f\n", shape.c_str(), parse, count);
  }
  benchmark::Shutdown();
  return 0;
}
