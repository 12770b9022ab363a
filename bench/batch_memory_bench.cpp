// Peak memory and time of the batch file work that grows with its input, each as a real
// process (its largest resident set from the system), beside the input's size and beside
// a bare process doing the least of the same work:
// - `kavron testdata --count N --output FILE` at 10^6 and 10^7 records, beside a bare
//   process writing as many bytes in 64 KB blocks: the generator's memory must not grow.
// - `kavron batch run FILE` and the import window (the program's windows offscreen, a
//   new import window from the menu, Import, then Process) on files of 10 MB and 100 MB:
//   short lines (5 bytes, 2 and 20 million lines, that do not fit the import data
//   definition: the run stops at the first, as a wrong file would) and a single line,
//   beside a bare process reading the file and counting its lines. Memory beyond the
//   program's own (the same process on an empty file) must stay within twice the input.
// Prints medians of the repetitions (5, interleaved at random, unless the command line
// says otherwise): peak memory in MB, the peak beyond the empty file's as a multiple of
// the input, time, and the time as a multiple of the bare process's.
//
// The program runs itself for the window and the bare work:
//   batch_memory_bench --window FILE | --read FILE | --write BYTES FILE
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_ratios.h"
#include "bench/process_run.h"
#include "platform/read_file.h"
#include "tests/support/gui/offscreen_environment.h"
#include "tests/support/gui/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "ui/event_dispatcher.h"
#include "windows/import/frm_cc_import.h"
#include "windows/main/form1.h"
#include "windows/main/startup.h"

namespace {

using namespace kavron;
using namespace kavron::bench;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kRecordCounts[] = {1'000'000, 10'000'000};
constexpr std::size_t kFileSizes[] = {10'000'000, 100'000'000};
// A line of the generated file, for the bare writer's blocks.
constexpr std::string_view kRecordLine = "Sale,,4444333322221012,123,1,2099,34.95,1001\r\n";

std::string self_program;

testing::TempFolder& Folder() {
  static testing::TempFolder folder;
  return folder;
}

// Where the processes keep their settings, keys and journals, apart from the user's.
std::vector<std::string> Environment() {
  const std::string home = Folder().Path().native();
  return {"XDG_STATE_HOME=" + home + "/state", "XDG_DATA_HOME=" + home + "/data", "XDG_CONFIG_HOME=" + home + "/config",
          "QT_QPA_PLATFORM=offscreen"};
}

std::string SettingsFile() {
  const std::string file = (Folder() / "kavron.INI").native();
  if (!std::filesystem::exists(file)) std::ofstream(file) << "[KAVRON_Constants]\r\n";
  return file;
}

struct Shape {
  const char* name;
  std::string (*content)(std::size_t);
};

std::string ShortLines(std::size_t size) {
  std::string text;
  text.reserve(size);
  while (text.size() + 5 <= size) text += "abc\r\n";
  return text;
}
std::string SingleLine(std::size_t size) { return std::string(size, 'x'); }

const Shape kShapes[] = {{"short_lines", ShortLines}, {"single_line", SingleLine}};

std::string InputFile(const Shape& shape, std::size_t size) {
  static std::map<std::pair<const Shape*, std::size_t>, std::string> files;
  std::string& file = files[{&shape, size}];
  if (file.empty()) {
    file = (Folder() / (std::string(shape.name) + "_" + std::to_string(size) + ".ccdata")).native();
    testing::WriteFileBytes(file, shape.content(size));
  }
  return file;
}

std::string EmptyFile() {
  const std::string file = (Folder() / "empty.ccdata").native();
  if (!std::filesystem::exists(file)) testing::WriteFileBytes(file, "");
  return file;
}

void Measure(benchmark::State& state, const std::string& program, const std::vector<std::string>& args,
             std::size_t input_bytes, int expected_exit) {
  for (auto _ : state) {
    const ProcessRun run = RunProcess(program, args, Environment());
    state.SetIterationTime(run.seconds.count());
    state.counters["peak_mb"] = static_cast<double>(run.peak_kilobytes) / 1024.0;
    state.counters["input_mb"] = static_cast<double>(input_bytes) / 1e6;
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != expected_exit) {
      state.SkipWithError(("the process ended with status " + std::to_string(run.status)).c_str());
    }
  }
}

void Register() {
  const auto add = [](const std::string& name, std::string program, std::vector<std::string> args, std::size_t input,
                      int expected_exit) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) { Measure(state, program, args, input, expected_exit); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  };
  const std::string output = (Folder() / "generated.ccdata").native();
  for (const std::int64_t count : kRecordCounts) {
    // The generated file's size: every record's line, with its invoice number's digits.
    std::size_t bytes = 0;
    for (std::int64_t p = 1; p <= count; ++p) bytes += kRecordLine.size() - 4 + std::to_string(p + 1000).size();
    add("Testdata/" + std::to_string(count), KAVRON_PROGRAM,
        {"testdata", "--count", std::to_string(count), "--output", output}, bytes, 0);
    add("BareWrite/" + std::to_string(count), self_program, {"--write", std::to_string(bytes), output}, bytes, 0);
  }
  for (const Shape& shape : kShapes) {
    for (const std::size_t size : kFileSizes) {
      const std::string file = InputFile(shape, size);
      const std::string suffix = std::string("/") + shape.name + "/" + std::to_string(size);
      // The lines do not fit: the command exits 64 after the mismatch message.
      add("BatchRun" + suffix, KAVRON_PROGRAM, {"batch", "run", "--settings", SettingsFile(), file}, size, 64);
      add("ImportWindow" + suffix, self_program, {"--window", file}, size, 0);
      add("BareRead" + suffix, self_program, {"--read", file}, size, 0);
    }
  }
  add("BatchRun/empty", KAVRON_PROGRAM, {"batch", "run", "--settings", SettingsFile(), EmptyFile()}, 0, 64);
  add("ImportWindow/empty", self_program, {"--window", EmptyFile()}, 0, 0);
}

void PrintFigures(const MedianReporter& reporter) {
  std::printf("\n%-40s %9s %9s %12s %10s %10s %8s\n", "", "input MB", "peak MB", "beyond/input", "time ms", "bare ms",
              "x bare");
  const auto row = [&](const std::string& label, const std::string& name, const std::string& empty,
                       const std::string& bare) {
    const double peak = reporter.Counter(name, "peak_mb");
    const double input = reporter.Counter(name, "input_mb");
    if (peak <= 0) return;
    const double beyond = empty.empty() ? 0 : peak - reporter.Counter(empty, "peak_mb");
    const double seconds = reporter.Seconds(name);
    const double bare_seconds = reporter.Seconds(bare);
    std::printf("%-40s %9.1f %9.1f %12s %10.0f %10.0f %8.1f\n", label.c_str(), input, peak,
                empty.empty() ? "-" : std::to_string(beyond / input).substr(0, 4).c_str(), seconds * 1e3,
                bare_seconds * 1e3, bare_seconds > 0 ? seconds / bare_seconds : 0.0);
  };
  for (const std::int64_t count : kRecordCounts) {
    const std::string n = std::to_string(count);
    row("kavron testdata, " + n + " records", "Testdata/" + n, "", "BareWrite/" + n);
  }
  for (const char* kind : {"BatchRun", "ImportWindow"}) {
    for (const Shape& shape : kShapes) {
      for (const std::size_t size : kFileSizes) {
        const std::string suffix = std::string("/") + shape.name + "/" + std::to_string(size);
        row(std::string(kind) + suffix, kind + suffix, std::string(kind) + "/empty", "BareRead" + suffix);
      }
    }
  }
  std::printf("(beyond/input: the peak less the same process's on an empty file, over the input's size)\n");
}

// --- The processes this program runs as --------------------------------------------

int ReadFile(const char* file) {
  const std::string content = ReadRegularFile(file);
  std::size_t lines = 0;
  for (const char c : content) lines += c == '\n';
  std::printf("%zu\n", lines);
  return 0;
}

int WriteBytes(const char* count, const char* file) {
  std::size_t left = std::strtoull(count, nullptr, 10);
  std::string block;
  while (block.size() < 65'536) block += kRecordLine;
  std::FILE* out = std::fopen(file, "wb");
  if (out == nullptr) return 1;
  while (left > 0) {
    const std::size_t n = std::min(left, block.size());
    if (std::fwrite(block.data(), 1, n, out) != n) return 1;
    left -= n;
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

// The program's windows, a new import window from the menu, the file imported and
// processed (the mismatch box answered by script).
int ImportWindow(int argc, char** argv, const char* file) {
  testing::PrepareOffscreenEnvironment();
  ui::UseQtEventDispatcher();
  QApplication app(argc, argv);
  testing::TempFolder folder;
  testing::ScriptedDialogs dialogs;
  FormEnvironment environment;
  environment.settings_file = folder / "kavron_client.INI";
  environment.key_folder = folder / "keys";
  environment.journal_folder = folder / "journals";
  ProgramWindows windows = CreateWindows(environment);
  TForm1& form = *windows.main;
  form.show();
  QApplication::processEvents();
  form.mnuDelimitedFormat->trigger();
  TfrmccImport& window = *form.findChildren<TfrmccImport*>(Qt::FindDirectChildrenOnly).back();
  QApplication::processEvents();
  dialogs.AnswerOpen(QString::fromLocal8Bit(file));
  const Clock::time_point start = Clock::now();
  window.btnImport->click();
  QApplication::processEvents();
  const Clock::time_point imported = Clock::now();
  window.btnProcess->click();
  QApplication::processEvents();
  const Clock::time_point processed = Clock::now();
  std::printf("import %.0f ms, process %.0f ms\n", std::chrono::duration<double, std::milli>(imported - start).count(),
              std::chrono::duration<double, std::milli>(processed - imported).count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--window") == 0) return ImportWindow(argc, argv, argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return ReadFile(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--write") == 0) return WriteBytes(argv[2], argv[3]);
  std::error_code ignored;
  self_program = std::filesystem::read_symlink("/proc/self/exe", ignored).native();
  Register();
  std::vector<char*> args = WithRepetitions(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintFigures(reporter);
  benchmark::Shutdown();
  return 0;
}
