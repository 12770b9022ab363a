// The sandbox under many clients at once: slow senders and idle kept-alive connections
// keep no one else waiting, and under a load of concurrent clients every sale is
// answered, soon, and lands in the journal once.
//
// The load runs 200 clients for KAVRON_LOAD_SECONDS seconds (3 by default, so that the
// suite stays quick on two cores; 10 shows the same).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "platform/http_client.h"
#include "tests/support/network/raw_client.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kSite = 228226448;
const std::vector<HttpHeader> kHeaders = {{"Content-Type", "text/xml; charset=\"utf-8\""}, {"SOAPAction", ""}};

// Connections that send a sale a byte at a time, a byte to each every 100 ms, from one
// thread, and never finish within a test.
class SlowSenders {
 public:
  SlowSenders(int port, int count) {
    for (int i = 0; i < count; ++i) connections_.push_back(std::make_unique<RawConnection>(port));
    const std::string body = PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", "9.99"));
    request_ = "POST /wswebservices/transact.asmx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    thread_ = std::thread([this] {
      for (std::size_t at = 0; !stop_ && at < request_.size(); ++at) {
        for (const auto& connection : connections_) connection->Send(request_.substr(at, 1));
        std::this_thread::sleep_for(100ms);
      }
    });
    std::this_thread::sleep_for(300ms);  // every one of them has begun
  }
  ~SlowSenders() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::vector<std::unique_ptr<RawConnection>> connections_;
  std::string request_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A sale by a client of its own, as the client's raw path posts it; the time it took.
std::chrono::duration<double> TimedSale(const std::string& url, std::string_view amount) {
  HttpClient http;
  const Clock::time_point start = Clock::now();
  const HttpResponse response =
      http.Post(url, PostXmlEnvelope(WireForm::kRaw, SaleDocument("5555555555554444", amount)), kHeaders);
  EXPECT_EQ(response.status, 200);
  EXPECT_THAT(response.body, ::testing::HasSubstr("<result>Approved</result>"));
  return Clock::now() - start;
}

TEST(SandboxLoad, ANewClientIsAnsweredAtOnceWhileSlowSendersAndIdleClientsHoldConnections) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttp, sandbox::ServerOptions{.request_deadline = 60s});
  // More kept-alive clients, idle after a sale each, than a server with a worker per
  // connection has workers.
  std::vector<std::unique_ptr<HttpClient>> idle;
  for (int i = 0; i < 20; ++i) {
    idle.push_back(std::make_unique<HttpClient>());
    const std::string amount = std::to_string(i + 1) + ".00";
    ASSERT_EQ(idle.back()
                  ->Post(sandbox.HttpTransactUrl(),
                         PostXmlEnvelope(WireForm::kRaw, SaleDocument("378282246310005", amount)), kHeaders)
                  .status,
              200);
  }
  const SlowSenders slow(sandbox.HttpPort(), 50);

  EXPECT_LT(TimedSale(sandbox.HttpTransactUrl(), "1.25").count(), 1.0);
  EXPECT_LT(TimedSale(sandbox.HttpTransactUrl(), "1.26").count(), 1.0);
  EXPECT_EQ(sandbox.Site(kSite).open_batch.size(), 22u);
}

int LoadSeconds() {
  const char* seconds = std::getenv("KAVRON_LOAD_SECONDS");
  return seconds != nullptr && std::atoi(seconds) > 0 ? std::atoi(seconds) : 3;
}

struct Sale {
  std::int64_t gate_id = 0;
  std::int64_t cents = 0;
  double seconds = 0;
};

TEST(SandboxLoad, TwoHundredClientsAndFiftySlowSendersGetEverySaleAnsweredAndJournaledOnce) {
  constexpr int kClients = 200;
  SandboxRunner sandbox(SandboxRunner::Serve::kHttp, sandbox::ServerOptions{.request_deadline = 60s});
  const SlowSenders slow(sandbox.HttpPort(), 50);
  const Clock::time_point end = Clock::now() + std::chrono::seconds(LoadSeconds());

  std::vector<std::vector<Sale>> sales(kClients);
  std::vector<std::string> failures(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      HttpClient http;
      // A site of its own, whose open batch takes all its sales.
      ConnectionSettings settings = TestConnectionSettings();
      settings.site_id = std::to_string(kSite + 1 + c);
      // Every amount is the client's own, whole (no cents that decline): client c's n-th
      // sale is of (c + 1) * 1000000 + n.
      for (std::int64_t n = 1; Clock::now() < end; ++n) {
        const std::int64_t dollars = (c + 1) * 1'000'000 + n;
        const std::int64_t cents = dollars * 100;
        const std::string amount = std::to_string(dollars) + ".00";
        const Clock::time_point start = Clock::now();
        try {
          const HttpResponse response = http.Post(sandbox.HttpTransactUrl(),
                                                  PostXmlEnvelope(WireForm::kRaw,
                                                                  RequestDocument({{"transtype", "Sale"},
                                                                                   {"amount", amount},
                                                                                   {"cardnumber", "4111111111111111"},
                                                                                   {"expmonth", "12"},
                                                                                   {"expyear", "2099"},
                                                                                   {"allow_duplicates", "yes"}}),
                                                                  settings),
                                                  kHeaders);
          const std::size_t at = response.body.find("<gateid>");
          const bool approved = response.body.find("<result>Approved</result>") != std::string::npos;
          if (response.status != 200 || !approved || at == std::string::npos) {
            failures[c] = "sale " + amount + ": " + response.body;
            return;
          }
          sales[c].push_back({std::stoll(response.body.substr(at + 8)), cents,
                              std::chrono::duration<double>(Clock::now() - start).count()});
        } catch (const Error& error) {
          failures[c] = "sale " + amount + ": " + error.what();
          return;
        }
      }
    });
  }
  for (std::thread& client : clients) client.join();

  std::map<std::int64_t, std::int64_t> answered;  // gate id: cents
  std::vector<double> waits;
  for (int c = 0; c < kClients; ++c) {
    EXPECT_EQ(failures[c], "") << "client " << c;
    EXPECT_FALSE(sales[c].empty()) << "client " << c << " made no sale";
    for (const Sale& sale : sales[c]) {
      EXPECT_TRUE(answered.emplace(sale.gate_id, sale.cents).second) << "gate id " << sale.gate_id << " twice";
      waits.push_back(sale.seconds);
    }
  }
  ASSERT_FALSE(waits.empty());
  std::sort(waits.begin(), waits.end());
  const double p99 = waits[waits.size() * 99 / 100];
  EXPECT_LE(p99, 1.0) << waits.size() << " sales, the slowest " << waits.back() << " s";
  std::cout << waits.size() << " sales by " << kClients << " clients in " << LoadSeconds() << " s; wait: median "
            << waits[waits.size() / 2] << " s, 99th percentile " << p99 << " s, longest " << waits.back() << " s\n";

  // The journal holds each sale answered once, with its amount, and nothing else.
  const std::map<std::int64_t, std::int64_t> journal =
      sandbox.Server().State().Read([](const sandbox::GatewayState& state) {
        std::map<std::int64_t, std::int64_t> entries;
        for (const sandbox::TransactionRecord& record : state.journal) {
          entries.emplace(record.entry.gate_id, record.entry.amount_cents);
        }
        EXPECT_EQ(entries.size(), state.journal.size());
        return entries;
      });
  EXPECT_TRUE(journal == answered) << journal.size() << " in the journal, " << answered.size() << " answered";
  for (int c = 0; c < kClients; ++c) EXPECT_EQ(sandbox.Site(kSite + 1 + c).open_batch.size(), sales[c].size());
}

}  // namespace
}  // namespace kavron::testing
