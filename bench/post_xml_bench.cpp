// Sequential PostXML round trips against the sandbox on loopback, each path over one
// kept-alive connection, beside a bare libcurl loop posting the same bytes with the same
// headers. Prints each path's time per call and its ratio to the bare loop (medians over
// the repetitions: --benchmark_repetitions=5 steadies them on a busy machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bare_curl.h"
#include "core/gateway_client.h"
#include "core/transact_calls.h"
#include "log/log.h"
#include "sandbox/sandbox_server.h"
#include "services/transact_contract.h"
#include "services/transact_operations.h"
#include "tests/support/transact_clients.h"
#include "tests/support/transact_wire.h"

namespace {

using namespace kavron;
using namespace kavron::services;

constexpr const char* kDocument = testing::kSaleDocument;

// Each path's bytes as they go out (the typed ones serialised, then rewritten).
std::string TypedBytes() {
  return testing::PostXmlEnvelope(testing::WireForm::kTyped, kDocument, testing::TestClientSettings());
}

std::string RawBytes() {
  return testing::PostXmlEnvelope(testing::WireForm::kRaw, kDocument, testing::TestClientSettings());
}

struct Sandbox {
  sandbox::SandboxServer server;
  std::string url;
  Sandbox() {
    url = server.ListenHttp({"127.0.0.1", 0}).Origin() + std::string(kTransactEndpointPath);
    server.Start();
    // The first calls pay for the sandbox's start; keep them out of every figure.
    GatewayClient warm_up;
    Log log;
    const auto values = PostXMLValues(testing::TestClientSettings(), kDocument);
    for (int i = 0; i < 50; ++i) warm_up.Call(kPostXML, values, {.address = url}, log);
  }
};

Sandbox& TheSandbox() {
  static Sandbox sandbox;
  return sandbox;
}

// A bare libcurl loop: one easy handle, the same headers, the body collected.
void BareCurl(benchmark::State& state, const std::string& body, const std::string& soap_action_line) {
  bench::BareCurlPoster poster(TheSandbox().url, soap_action_line);
  for (auto _ : state) {
    if (!poster.Post(body)) state.SkipWithError("bare libcurl post failed");
    benchmark::DoNotOptimize(poster.Reply());
  }
  state.counters["new_connection_last_call"] = static_cast<double>(poster.LastPostConnections());
}

// One PostXML call of the gateway object on a path, as the window makes it (both log
// boxes off): the values converted or the envelope filled, then the post.
void GatewayPostXML(benchmark::State& state, bool typed) {
  GatewayClient gateway;
  Log log;
  const auto values = PostXMLValues(testing::TestClientSettings(), kDocument);
  const CallOptions options = {.typed_path = typed, .address = TheSandbox().url};
  for (auto _ : state) benchmark::DoNotOptimize(gateway.Call(kPostXML, values, options, log));
}

void BM_TypedPostXML(benchmark::State& state) { GatewayPostXML(state, true); }

void BM_BareCurlTypedBytes(benchmark::State& state) {
  BareCurl(state, TypedBytes(), "SOAPAction: \"" + std::string(PostXMLAction) + "\"");
}

void BM_RawPostXML(benchmark::State& state) { GatewayPostXML(state, false); }

void BM_BareCurlRawBytes(benchmark::State& state) { BareCurl(state, RawBytes(), "SOAPAction;"); }

BENCHMARK(BM_TypedPostXML);
BENCHMARK(BM_BareCurlTypedBytes);
BENCHMARK(BM_RawPostXML);
BENCHMARK(BM_BareCurlRawBytes);

// Keeps each repetition's time per call beside the console output.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median) {
        per_call_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The median over the repetitions (or of the medians reported); 0 when the benchmark
  // did not run.
  double PerCall(const std::string& name) const {
    const auto found = per_call_.find(name);
    if (found == per_call_.end()) return 0.0;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> per_call_;
};

void PrintRatio(const RecordingReporter& reporter, const char* path, const char* client, const char* bare) {
  const double ours = reporter.PerCall(client);
  const double baseline = reporter.PerCall(bare);
  if (ours <= 0.0 || baseline <= 0.0) return;
  std::printf("%s path: %.1f us per call, bare libcurl %.1f us; ratio %.2f\n", path, ours / 1000.0, baseline / 1000.0,
              ours / baseline);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio(reporter, "typed", "BM_TypedPostXML", "BM_BareCurlTypedBytes");
  PrintRatio(reporter, "raw", "BM_RawPostXML", "BM_BareCurlRawBytes");
  benchmark::Shutdown();
  return 0;
}
