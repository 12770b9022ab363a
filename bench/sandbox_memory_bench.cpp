// The sandbox's memory after 10^5 and 10^6 sales: how much its resident set grew while
// its transaction service answered that many sales of one site (the raw path's
// envelopes, an amount and a reference of their own each), with the batch closed after every
// 1,000 sales and never closed, beside a bare baseline that only keeps the same sales'
// request documents in memory. Each measure runs in a process of its own (forked), so
// that what one leaves allocated cannot hide what the next takes. Prints the growth in
// megabytes and per sale, the ratio to the baseline and how the growth goes from 10^5
// to 10^6 sales (10 when it grows with the sales; about 1 when the gateway's limits
// bound it: a site keeps 10 closed batches and 100,000 transactions per open batch).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_ratios.h"
#include "sandbox/gateway.h"
#include "sandbox/transact_service.h"
#include "tests/support/transact_wire.h"

namespace {

using namespace kavron;
using namespace kavron::bench;

constexpr std::int64_t kSales[] = {100'000, 1'000'000};

std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// The sale number i: an amount of its own, a reference, duplicates allowed.
std::string SaleDocumentOf(std::int64_t i) {
  const std::string amount = std::to_string(1 + i / 40) + "." + std::to_string(10 + i % 40);
  const std::string reference = "INV-" + std::to_string(i);
  return testing::RequestDocument({{"transtype", "Sale"},
                                   {"amount", amount},
                                   {"cardnumber", "4111111111111111"},
                                   {"expmonth", "12"},
                                   {"expyear", "2099"},
                                   {"allow_duplicates", "yes"},
                                   {"client_transref", reference}});
}

// Runs work in a child process and hands back the growth of the child's resident set
// that work reports.
double InChild(const std::function<std::int64_t()>& work) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    const std::int64_t grown = work();
    [[maybe_unused]] const ssize_t written = write(pipe_fds[1], &grown, sizeof grown);
    _exit(0);
  }
  close(pipe_fds[1]);
  std::int64_t grown = -1;
  [[maybe_unused]] const ssize_t got = read(pipe_fds[0], &grown, sizeof grown);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return static_cast<double>(grown);
}

void Report(benchmark::State& state, double grown, std::int64_t sales) {
  state.counters["MB"] = grown / 1e6;
  state.counters["bytes_per_sale"] = grown / static_cast<double>(sales);
}

// The transaction service answering the sales; the batch closed after every close_every
// sales (0: never).
void Sandbox(benchmark::State& state) {
  const std::int64_t sales = state.range(0);
  const std::int64_t close_every = state.range(1);
  for (auto _ : state) {
    Report(state, InChild([&] {
             sandbox::Gateway gateway;
             sandbox::TransactService service(gateway);
             const std::string close = testing::CloseBatchEnvelope(testing::WireForm::kRaw);
             service.Answer(testing::PostXmlEnvelope(testing::WireForm::kRaw, SaleDocumentOf(-1)));
             const std::int64_t before = ResidentBytes();
             for (std::int64_t i = 0; i < sales; ++i) {
               service.Answer(testing::PostXmlEnvelope(testing::WireForm::kRaw, SaleDocumentOf(i)));
               if (close_every > 0 && (i + 1) % close_every == 0) service.Answer(close);
             }
             return ResidentBytes() - before;
           }),
           sales);
  }
}

// The same sales' request documents, kept.
void Bare(benchmark::State& state) {
  const std::int64_t sales = state.range(0);
  for (auto _ : state) {
    Report(state, InChild([&] {
             std::vector<std::string> kept;
             const std::int64_t before = ResidentBytes();
             for (std::int64_t i = 0; i < sales; ++i) {
               std::string envelope = testing::PostXmlEnvelope(testing::WireForm::kRaw, SaleDocumentOf(i));
               kept.push_back(SaleDocumentOf(i));
               benchmark::DoNotOptimize(envelope);
             }
             benchmark::DoNotOptimize(kept);
             return ResidentBytes() - before;
           }),
           sales);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const std::int64_t sales : kSales) {
    benchmark::RegisterBenchmark("Sandbox/closed_every_1000", Sandbox)->Args({sales, 1000})->Iterations(1);
    benchmark::RegisterBenchmark("Sandbox/never_closed", Sandbox)->Args({sales, 0})->Iterations(1);
    benchmark::RegisterBenchmark("Bare", Bare)->Args({sales})->Iterations(1);
  }
  std::vector<char*> args = WithRepetitions(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%-40s %12s %14s %12s %9s\n", "resident set grown after N sales", "MB", "bytes/sale", "bare MB",
              "ratio");
  for (const char* measure : {"Sandbox/closed_every_1000", "Sandbox/never_closed"}) {
    for (const std::int64_t sales : kSales) {
      const std::string suffix = "/" + std::to_string(sales);
      const std::string name =
          std::string(measure) + suffix + (std::string(measure).ends_with("1000") ? "/1000" : "/0");
      const double mb = reporter.Counter(name, "MB");
      const double bare = reporter.Counter("Bare" + suffix, "MB");
      std::printf("%-40s %12.1f %14.1f %12.1f %9.2f\n", (std::string(measure) + ", " + std::to_string(sales)).c_str(),
                  mb, reporter.Counter(name, "bytes_per_sale"), bare, bare > 0 ? mb / bare : 0);
    }
    const std::string small =
        std::string(measure) + "/100000" + (std::string(measure).ends_with("1000") ? "/1000" : "/0");
    const std::string large =
        std::string(measure) + "/1000000" + (std::string(measure).ends_with("1000") ? "/1000" : "/0");
    const double growth =
        reporter.Counter(small, "MB") > 0 ? reporter.Counter(large, "MB") / reporter.Counter(small, "MB") : 0;
    std::printf("%-40s growth from 10^5 to 10^6 sales: %.2f\n", measure, growth);
  }
  const double bare_growth = reporter.Counter("Bare/100000", "MB") > 0
                                 ? reporter.Counter("Bare/1000000", "MB") / reporter.Counter("Bare/100000", "MB")
                                 : 0;
  std::printf("%-40s growth from 10^5 to 10^6 sales: %.2f\n", "Bare", bare_growth);
  return 0;
}
