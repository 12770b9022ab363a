// kavron inspect reply and kavron inspect report, run as real processes on saved texts
// of 1 MB and 10 MB, their output to /dev/null: a text of many replies of twelve fields
// ("rows"), one of many replies with a data block of fifty fields ("long"), and an Open
// Batch report ("report"), each in the format a program reading standard output gets
// (TSV), the one a terminal gets (the table) and JSON (each row an object keyed by the
// header). Beside them, in this process, the bare
// work on the same file: reading it and counting its "><" cuts, and reading it and
// parsing it with pugixml (PugixmlFloor), each into memory kept from run to run. Prints the ratios (medians of the
// repetitions), how each grows from 1 MB to 10 MB, and the peak memory of each process as a multiple of the input's
// size.
//
// The program run is the build's kavron; KAVRON_BENCH_PROGRAM names another (an older
// build, to compare). Each process may take at most kMemoryLimit of address space and
// kTimeLimit of time; one that fails is reported with its exit status.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_ratios.h"
#include "bench/process_run.h"
#include "bench/pugixml_floor.h"
#include "bench/reply_texts.h"
#include "bench/report_texts.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace kavron::bench;

constexpr std::size_t kSizes[] = {1'000'000, 10'000'000};
constexpr rlim_t kMemoryLimit = rlim_t{6} << 30;
constexpr std::chrono::seconds kTimeLimit{120};

struct Shape {
  const char* name;
  std::string (*generate)(std::size_t);
  std::vector<std::string> command;  // the arguments before the file
};

const Shape kShapes[] = {
    {"rows", ManyReplies, {"inspect", "reply"}},
    {"long", LongReplies, {"inspect", "reply"}},
    {"report", OpenBatchReportOfSize, {"inspect", "report", "open-batch"}},
};

const char* const kFormats[] = {"tsv", "table", "json"};

std::string Program() {
  const char* given = std::getenv("KAVRON_BENCH_PROGRAM");
  return given != nullptr ? given : KAVRON_PROGRAM;
}

kavron::testing::TempFolder& Folder() {
  static kavron::testing::TempFolder folder;
  return folder;
}

std::string InputFile(const Shape& shape, std::size_t size) {
  static std::map<std::pair<const Shape*, std::size_t>, std::string> files;
  std::string& file = files[{&shape, size}];
  if (file.empty()) {
    file = (Folder() / (std::string(shape.name) + "_" + std::to_string(size) + ".xml")).native();
    kavron::testing::WriteFileBytes(file, shape.generate(size));
  }
  return file;
}

// Runs the program with args, standard output and error to /dev/null.
ProcessRun Run(const std::vector<std::string>& args) {
  return RunProcess(Program(), args, {}, kMemoryLimit, kTimeLimit);
}

void Inspect(benchmark::State& state, const Shape* shape, std::size_t size, const char* format) {
  const std::string file = InputFile(*shape, size);
  std::vector<std::string> args = shape->command;
  args.insert(args.end(), {"--format", format, file});
  for (auto _ : state) {
    const ProcessRun run = Run(args);
    state.counters["peak_memory_x_input"] =
        static_cast<double>(run.peak_kilobytes) * 1024 / static_cast<double>(std::filesystem::file_size(file));
    // 0, 1 and 2 are the replies' own outcomes; anything else is a failure of the run.
    const bool finished = WIFEXITED(run.status) && WEXITSTATUS(run.status) <= 2;
    state.counters["failed"] = finished ? 0 : 1;
    if (!finished) state.SkipWithError(("the process ended with status " + std::to_string(run.status)).c_str());
  }
}

// The file's bytes into buffer, which keeps its memory from one run to the next.
void ReadInto(const std::string& file, std::string& buffer) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  buffer.resize(std::filesystem::file_size(file));
  const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), in);
  std::fclose(in);
  buffer.resize(read);
}

void ScanCuts(benchmark::State& state, const Shape* shape, std::size_t size) {
  const std::string file = InputFile(*shape, size);
  std::string text;
  ReadInto(file, text);
  for (auto _ : state) {
    ReadInto(file, text);
    benchmark::DoNotOptimize(CountCuts(text));
  }
}

void PugixmlParse(benchmark::State& state, const Shape* shape, std::size_t size) {
  const std::string file = InputFile(*shape, size);
  std::string text;
  ReadInto(file, text);
  PugixmlFloor floor(text.size());
  floor.Parse(text);
  for (auto _ : state) {
    ReadInto(file, text);
    benchmark::DoNotOptimize(floor.Parse(text));
  }
}

std::string Name(const char* kind, const Shape& shape, std::size_t size, const char* format = nullptr) {
  return std::string(kind) + "/" + shape.name + "/" + std::to_string(size) + (format ? std::string("/") + format : "");
}

void Register() {
  for (const Shape& shape : kShapes) {
    for (const std::size_t size : kSizes) {
      benchmark::RegisterBenchmark(Name("ScanCuts", shape, size).c_str(), ScanCuts, &shape, size)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(Name("PugixmlParse", shape, size).c_str(), PugixmlParse, &shape, size)
          ->Unit(benchmark::kMillisecond);
      for (const char* format : kFormats) {
        benchmark::RegisterBenchmark(Name("Inspect", shape, size, format).c_str(), Inspect, &shape, size, format)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
      }
    }
  }
}

void PrintRatios(const MedianReporter& reporter) {
  MedianReporter::PrintRatioHeading("kavron", "scan \"><\"");
  for (const Shape& shape : kShapes) {
    for (const char* format : kFormats) {
      for (const std::size_t size : kSizes) {
        reporter.PrintRatio(Name("Inspect", shape, size, format), Name("Inspect", shape, size, format),
                            Name("ScanCuts", shape, size));
      }
    }
  }
  MedianReporter::PrintRatioHeading("kavron", "pugixml");
  for (const Shape& shape : kShapes) {
    for (const char* format : kFormats) {
      for (const std::size_t size : kSizes) {
        reporter.PrintRatio(Name("Inspect", shape, size, format), Name("Inspect", shape, size, format),
                            Name("PugixmlParse", shape, size));
      }
    }
  }
  std::printf("\n%-40s %12s %12s %12s %14s\n", "10 MB / 1 MB", "kavron", "scan", "pugixml", "peak memory");
  for (const Shape& shape : kShapes) {
    for (const char* format : kFormats) {
      const auto growth = [&](const char* kind, const char* f) {
        const double small = reporter.Seconds(Name(kind, shape, kSizes[0], f));
        const double large = reporter.Seconds(Name(kind, shape, kSizes[1], f));
        return small > 0 ? large / small : 0.0;
      };
      const std::string large = Name("Inspect", shape, kSizes[1], format);
      std::printf("%-40s %12.1f %12.1f %12.1f %11.1f x\n", (std::string(shape.name) + "/" + format).c_str(),
                  growth("Inspect", format), growth("ScanCuts", nullptr), growth("PugixmlParse", nullptr),
                  reporter.Largest(large, "peak_memory_x_input"));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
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
