// What the sandbox keeps, at most: each stored field at its length limit (a longer
// value answered with an error, nothing kept), a bounded number of transactions per open
// batch, and a bounded number of closed batches per site, the oldest dropped with their
// transactions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/http_client.h"
#include "services/reports_contract.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/report_envelopes.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;

constexpr std::int32_t kSite = 228226448;
const std::vector<HttpHeader> kHeaders = {{"Content-Type", "text/xml; charset=\"utf-8\""}, {"SOAPAction", ""}};

// "<result> <responsecode> <description>" of a reply.
std::string Verdict(const std::string& reply) {
  return ElementText(reply, "result") + " " + ElementText(reply, "responsecode") + " " +
         ElementText(reply, "description");
}

// The count constructor of std::string repeats one char, while the tests need a character of two
// bytes: fifty of them make a string of 100 bytes.
std::string Repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

class SandboxLimits : public ::testing::Test {
 protected:
  // The default lets a plain TEST_F run under the sandbox's own limits; a derived fixture passes
  // smaller ones, so that a test can reach them in a few requests.
  explicit SandboxLimits(sandbox::GatewayLimits limits = {})
      : sandbox_(SandboxRunner::Serve::kHttp, sandbox::ServerOptions{.limits = limits}) {}

  // A transaction of document; the reply's result element.
  std::string Post(const std::string& document) {
    return ElementText(http_.Post(sandbox_.HttpTransactUrl(), PostXmlEnvelope(WireForm::kRaw, document), kHeaders).body,
                       "PostXMLResult");
  }
  // more is added after the standing fields and replaces none, so a name given again stands twice
  // in the document. Values go in without escaping and must hold no markup. They are views, so
  // what they point at has to live until the call returns, as temporaries in the call itself do.
  std::string Sale(const std::string& amount, std::vector<std::pair<std::string_view, std::string_view>> more = {}) {
    std::vector<std::pair<std::string_view, std::string_view>> fields = {
        {"transtype", "Sale"}, {"amount", amount},  {"cardnumber", "4111111111111111"},
        {"expmonth", "12"},    {"expyear", "2099"}, {"allow_duplicates", "yes"}};
    fields.insert(fields.end(), more.begin(), more.end());
    std::string document = "<request>";
    for (const auto& [name, value] : fields) {
      document += "<" + std::string(name) + ">" + std::string(value) + "</" + std::string(name) + ">";
    }
    return Post(document + "</request>");
  }
  std::string CloseBatch() {
    return ElementText(http_.Post(sandbox_.HttpTransactUrl(), CloseBatchEnvelope(WireForm::kRaw), kHeaders).body,
                       "CloseBatchResult");
  }
  // The gate ids of the journal, in order.
  std::vector<std::int64_t> Journal() {
    // The ids are copied out inside Read, so nothing refers to the gateway's state once the call
    // is over.
    return sandbox_.Server().State().Read([](const sandbox::GatewayState& state) {
      std::vector<std::int64_t> ids;
      for (const sandbox::TransactionRecord& record : state.journal) ids.push_back(record.entry.gate_id);
      return ids;
    });
  }

  // Each test has a fixture, and so a sandbox, of its own, which is why gate ids can be expected
  // to start at 100001.
  SandboxRunner sandbox_;
  HttpClient http_;
};

TEST_F(SandboxLimits, AStoredFieldLongerThanItsLimitIsAnErrorAndKeptNowhere) {
  const struct {
    const char* field;
    std::size_t limit;
  } cases[] = {{"client_transref", 50}, {"authcode", 10}, {"first_name", 50}, {"last_name", 50}, {"city", 50},
               {"state", 50},           {"zip", 20},      {"email", 100},     {"server", 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // At the limit, in characters: two bytes each.
    const std::string fits = Repeated("\xC3\xA9", c.limit);
    EXPECT_EQ(Verdict(Sale("1.00", {{c.field, fits}})), "Approved 0 Approved");
    // One character over: for client_transref, 51 characters in 101 bytes. The value that passed
    // above was 100 bytes, so a limit counted in bytes would have refused it.
    const std::string reply = Sale("2.00", {{c.field, fits + "x"}});
    EXPECT_EQ(Verdict(reply), "Error 16 Field Too Long: " + std::string(c.field) + " holds more than " +
                                  std::to_string(c.limit) + " characters");
    EXPECT_EQ(ElementText(reply, "gateid"), "");
    EXPECT_EQ(ElementText(reply, "amount"), "") << "nothing of the request is echoed";
  }
  // Nine sales fitted and nine did not: only the first nine are in the batch and the journal.
  EXPECT_EQ(sandbox_.Site(kSite).open_batch.size(), std::size(cases));
  EXPECT_EQ(Journal().size(), std::size(cases));

  // Ten megabytes of reference: answered, not kept.
  const std::string reply = Sale("3.00", {{"client_transref", std::string(10'000'000, 'r')}});
  EXPECT_EQ(Verdict(reply), "Error 16 Field Too Long: client_transref holds more than 50 characters");
  // The bound on the reply shows that the long value is not sent back in the error.
  EXPECT_LT(reply.size(), 1000u);
  EXPECT_EQ(Journal().size(), std::size(cases));
}

class SandboxBatchLimits : public SandboxLimits {
 protected:
  // Three and two, small enough that the fourth transaction and the third closed batch go past the
  // limits.
  SandboxBatchLimits() : SandboxLimits({.transactions_per_batch = 3, .closed_batches_kept = 2}) {}
};

// Every transaction given a gate id counts, a decline too; a closed batch opens room.
TEST_F(SandboxBatchLimits, AnOpenBatchTakesSoManyTransactionsUntilItIsClosed) {
  EXPECT_EQ(Verdict(Sale("1.00")), "Approved 0 Approved");
  EXPECT_EQ(Verdict(Sale("1.05")), "Declined 05 Do Not Honor");
  EXPECT_EQ(Verdict(Sale("1.10")), "Approved 0 Approved");
  // Gate ids 100001 to 100003 are given out by now, the decline's among them, so the fourth is
  // refused though the batch holds only two sales. A refusal takes no gate id.
  const std::string full = Sale("1.20");
  EXPECT_EQ(Verdict(full), "Error 32 Batch Full: close the batch to go on");
  EXPECT_EQ(ElementText(full, "gateid"), "");
  EXPECT_EQ(Verdict(Sale("1.00", {{"transtype", "Checkver"}})), "Error 32 Batch Full: close the batch to go on");
  EXPECT_EQ(sandbox_.Site(kSite).open_batch.size(), 2u);
  EXPECT_THAT(Journal(), ElementsAre(100001, 100002, 100003));

  EXPECT_EQ(Verdict(CloseBatch()), "Approved 0 Batch Closed");
  EXPECT_EQ(Verdict(Sale("1.30")), "Approved 0 Approved");
}

// Past the closed batches kept, the oldest goes with its transactions, but for an
// authorisation still open, which can still be forced.
TEST_F(SandboxBatchLimits, ClosingBatchesPastTheLimitDropsTheOldestWithItsTransactions) {
  const auto auth = [&] {
    return Post(RequestDocument({{"transtype", "Auth"},
                                 {"amount", "30.00"},
                                 {"cardnumber", "5555555555554444"},
                                 {"expmonth", "12"},
                                 {"expyear", "2099"}}));
  };
  // Batch 1 is closed after 100001 and 100002, batch 2 after 100003, batch 3 after 100004. The
  // third close goes past the two kept and drops batch 1.
  EXPECT_EQ(ElementText(Sale("1.00"), "gateid"), "100001");  // batch 1
  EXPECT_EQ(ElementText(auth(), "gateid"), "100002");
  CloseBatch();
  EXPECT_EQ(ElementText(Sale("2.00"), "gateid"), "100003");  // batch 2
  CloseBatch();
  EXPECT_EQ(ElementText(Sale("3.00"), "gateid"), "100004");  // batch 3
  EXPECT_EQ(Verdict(CloseBatch()), "Approved 0 Batch Closed");

  const sandbox::SiteState site = sandbox_.Site(kSite);
  ASSERT_EQ(site.history.size(), 2u);
  // Kept batches stand oldest first and keep their numbers: 2 and 3, not 1 and 2.
  EXPECT_EQ(site.history[0].batch_number, 2);
  EXPECT_EQ(site.history[1].batch_number, 3);
  // 100001 left with batch 1; 100002 came before the same close but is an authorisation not yet
  // forced, so it stays.
  EXPECT_THAT(Journal(), ElementsAre(100002, 100003, 100004));

  const auto details = [&](const char* gate_id) {
    const HttpResponse response =
        http_.Post(sandbox_.HttpReportsUrl(),
                   ReportEnvelope(WireForm::kRaw, services::kGetTransactionDetailsOperation,
                                  {{"Username", "1032"}, {"Password", "x"}, {"GatewayID", gate_id}}),
                   kHeaders);
    return ElementText(response.body, "GetTransactionDetailsResult");
  };
  EXPECT_EQ(ElementText(details("100001"), "description"), "Transaction Not Found");
  EXPECT_EQ(ElementText(details("100002"), "gateid"), "100002");
  // Forced by gate id with no amount given, so the approval rests on the record that was held back
  // from the drop.
  EXPECT_EQ(Verdict(Post(RequestDocument({{"transtype", "Force"}, {"amount", ""}, {"gateid", "100002"}}))),
            "Approved 0 Approved");
}

}  // namespace
}  // namespace kavron::testing
