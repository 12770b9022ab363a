// What every benchmark here shares: each measure runs beside a bare baseline of the
// same work in the same process, repeated (5 times unless --benchmark_repetitions says
// otherwise) in random order (--benchmark_enable_random_interleaving) so that drift of
// the machine favours neither side, and its ratio to the baseline is printed from the
// medians of the repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kavron::bench {

// argv with the repetition and interleaving flags added where the command line has
// none of its own; the strings live as long as the program.
inline std::vector<char*> WithRepetitions(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  const auto given = [&](const char* flag) {
    return std::any_of(args.begin(), args.end(), [&](const char* arg) { return std::strstr(arg, flag) != nullptr; });
  };
  if (!given("--benchmark_repetitions")) args.push_back(repetitions);
  if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleaving);
  args.push_back(nullptr);
  return args;
}

// Keeps the seconds per iteration of every repetition of every benchmark, and user
// counters, to print ratios after the table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      seconds_[name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
      for (const auto& [counter, value] : run.counters) counters_[name + " " + counter].push_back(value);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median seconds per iteration of a benchmark; 0 when it did not run.
  double Seconds(const std::string& name) const { return Median(seconds_, name); }
  double Counter(const std::string& name, const std::string& counter) const {
    return Median(counters_, name + " " + counter);
  }
  double Largest(const std::string& name, const std::string& counter) const {
    const auto found = counters_.find(name + " " + counter);
    return found == counters_.end() ? 0 : *std::max_element(found->second.begin(), found->second.end());
  }

  // Prints "label: measure / baseline = ratio" from the medians; nothing when either
  // did not run (filtered out).
  void PrintRatio(const std::string& label, const std::string& measure, const std::string& baseline) const {
    const double m = Seconds(measure);
    const double b = Seconds(baseline);
    if (m > 0 && b > 0) std::printf("%-58s %11.3f ms %11.3f ms %9.1f\n", label.c_str(), m * 1e3, b * 1e3, m / b);
  }
  static void PrintRatioHeading(const char* measure, const char* baseline) {
    std::printf("\n%-58s %14s %14s %9s\n", "", measure, baseline, "ratio");
  }

 private:
  static double Median(const std::map<std::string, std::vector<double>>& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end() || found->second.empty()) return 0;
    std::vector<double> sorted = found->second;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }

  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, std::vector<double>> counters_;
};

}  // namespace kavron::bench
