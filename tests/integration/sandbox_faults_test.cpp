// Fault injection: POST /sandbox/faults (or SandboxRunner::InjectFault) spoils the next
// service reply; control requests are never spoiled.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "platform/error.h"
#include "platform/http_client.h"
#include "services/soap_reply.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

// The site on which the sales of this file are booked. Its open batch shows how many of them were
// really served.
constexpr std::int32_t kSite = 228226448;
const std::vector<HttpHeader> kHeaders = {{"Content-Type", "text/xml; charset=\"utf-8\""}, {"SOAPAction", ""}};

class SandboxFaults : public ::testing::Test {
 protected:
  HttpResponse PostSale(const char* amount = "10.00", WireForm form = WireForm::kRaw) {
    return http_.Post(sandbox_.HttpTransactUrl(), PostXmlEnvelope(form, SaleDocument("4111111111111111", amount)),
                      kHeaders);
  }
  // A control request to the sandbox: status and body of its answer.
  std::pair<int, std::string> Control(const char* method, const std::string& path, const std::string& form = "") {
    httplib::Client client(sandbox_.HttpOrigin());
    // DELETE is sent without a body. Any other method name ends up as a form POST.
    const httplib::Result result = std::string(method) == "DELETE"
                                       ? client.Delete(path)
                                       : client.Post(path, form, "application/x-www-form-urlencoded");
    // No HTTP answer has status 0, so a failed connection shows up as a mismatch in the
    // comparisons and not as a crash on an empty result.
    if (!result) return {0, "no answer"};
    return {result->status, result->body};
  }

  // Googletest builds the fixture anew for each TEST_F, so every test starts with a sandbox of its
  // own, and the batch sizes expected below count that test's sales alone.
  SandboxRunner sandbox_;
  HttpClient http_;
};

TEST_F(SandboxFaults, EachPlanSpoilsTheNextServiceReply) {
  const std::string normal = PostSale("1.00").body;
  struct Case {
    const char* name;
    const char* form;
    long status;
    const char* content_type;
    // The body has three cases: "" asks for a normal approved reply, "-" stands for a body of no
    // bytes, and any other text is the exact body expected.
    std::string body;  // "" for a normal reply
  } cases[] = {
      {"status", "status=404", 404, "application/soap+xml; charset=utf-8", ""},
      {"content type", "content_type=text/html", 200, "text/html", ""},
      {"status and content type", "status=503&content_type=text%2Fplain%3B%20charset%3Dutf-8", 503,
       "text/plain; charset=utf-8", ""},
      {"truncated body", "truncate_body=38", 200, "application/soap+xml; charset=utf-8",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
      {"empty body", "truncate_body=0", 200, "application/soap+xml; charset=utf-8", "-"},
  };
  // Counts in cents and goes up with each case, so that no sale repeats an earlier one and gets
  // answered as a duplicate.
  std::int64_t amount = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Control("POST", "/sandbox/faults", c.form), std::make_pair(204, std::string()));
    const std::string cents = std::to_string(amount++);
    // The first digit is the whole amount and the rest the cents: "200" gives "2.00", then "201"
    // gives "2.01". The follow-up sale uses the same cents after a 9, as in "9.01", and so is new
    // as well.
    const HttpResponse spoiled = PostSale((cents.substr(0, 1) + "." + cents.substr(1)).c_str());
    EXPECT_EQ(spoiled.status, c.status);
    EXPECT_EQ(spoiled.content_type, c.content_type);
    if (std::string(c.body).empty()) {
      EXPECT_EQ(ElementText(spoiled.body, "result"), "Approved");
    } else {
      EXPECT_EQ(spoiled.body, std::string(c.body) == "-" ? "" : c.body);
    }
    EXPECT_EQ(PostSale(("9." + cents.substr(1)).c_str()).status, 200);  // only one reply spoiled
  }
  // One sale before the loop and two in each of the five cases make 11.
  EXPECT_EQ(sandbox_.Site(kSite).open_batch.size(), 11u);  // spoiled replies were served all the same
  // The XML declaration is exactly 38 characters long, which is why truncate_body=38 leaves just
  // that line in the case above.
  EXPECT_EQ(normal.substr(0, 38), "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
}

TEST_F(SandboxFaults, ASoapFaultStandsInForTheServiceInTheRequestsVersion) {
  for (const WireForm form : {WireForm::kTyped, WireForm::kRaw}) {
    SCOPED_TRACE(form == WireForm::kTyped ? "typed" : "raw");
    // The angle brackets must be escaped inside the fault and decoded again by ReadSoapResult, or
    // the message compared below would differ.
    sandbox_.InjectFault({.soap_fault = "Gateway busy <retry later>"});
    const HttpResponse response = PostSale("10.00", form);
    EXPECT_EQ(response.status, 500);
    // The raw form posts SOAP 1.2 and the typed form SOAP 1.1. The fault has to follow: a
    // soap:Receiver value in 1.2, a soap:Server faultcode in 1.1.
    const bool soap12 = form == WireForm::kRaw;
    EXPECT_NE(
        response.body.find(soap12 ? "<soap:Value>soap:Receiver</soap:Value>" : "<faultcode>soap:Server</faultcode>"),
        std::string::npos);
    try {
      services::ReadSoapResult(response.body, "PostXML");
      ADD_FAILURE() << "no fault";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), "Gateway busy <retry later>");
    }
  }
  EXPECT_TRUE(sandbox_.Site(kSite).open_batch.empty());  // the request was not served
}

TEST_F(SandboxFaults, PlansQueueAndControlRequestsAreNeverSpoiled) {
  Control("POST", "/sandbox/faults", "status=404");
  Control("POST", "/sandbox/faults", "status=502");
  // This 404 is the sandbox's own answer for an unknown path, as its text shows, and uses up no
  // plan. Had it done so, the sale of 1.00 would get 502 instead of 404.
  EXPECT_EQ(Control("POST", "/elsewhere"), std::make_pair(404, std::string("Nothing is served at /elsewhere")));
  EXPECT_EQ(PostSale("1.00").status, 404);
  EXPECT_EQ(PostSale("2.00").status, 502);
  EXPECT_EQ(PostSale("3.00").status, 200);

  // A plan is queued and then removed by DELETE, so the next sale gets its normal reply.
  Control("POST", "/sandbox/faults", "status=404");
  EXPECT_EQ(Control("DELETE", "/sandbox/faults"), std::make_pair(204, std::string()));
  EXPECT_EQ(PostSale("4.00").status, 200);
  EXPECT_EQ(sandbox_.Server().Faults().Size(), 0u);
}

TEST_F(SandboxFaults, RefusesABadPlanSayingWhy) {
  // The cases cover an empty form, an unknown field, text that is no number, values just outside
  // the range such as 99 for a minimum of 100, a number with trailing text, and a word other than
  // the two allowed.
  struct Case {
    const char* form;
    const char* message;
  } cases[] = {
      {"", "No fault given: use delay_ms, status, content_type, soap_fault, truncate_body or drop_connection"},
      {"bogus=1", "Unknown fault field 'bogus'"},
      {"status=abc", "Fault field status must be a number from 100 to 599, not 'abc'"},
      {"status=99", "Fault field status must be a number from 100 to 599, not '99'"},
      {"delay_ms=-5", "Fault field delay_ms must be a number from 0 to 600000, not '-5'"},
      {"truncate_body=1x", "Fault field truncate_body must be a number from 0 to 1073741824, not '1x'"},
      {"drop_connection=no", "Fault field drop_connection must be 1 or yes, not 'no'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(Control("POST", "/sandbox/faults", c.form), std::make_pair(400, std::string(c.message)));
  }
  // A refused plan must leave nothing in the queue, or it would spoil a later reply.
  EXPECT_EQ(sandbox_.Server().Faults().Size(), 0u);
}

TEST(SandboxFaultsDrop, ADroppedConnectionEndsTheCallAfterTheRequestWasServed) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttpAndHttps);
  HttpClient http;
  http.SetExtraCaBundle(SandboxRunner::CaFile().native());
  // The two addresses share one sandbox state, so each gets its own amount, 1 and then 2. With
  // equal amounts the second address's sale would be a duplicate.
  int amount = 1;
  for (const std::string& url : {sandbox.HttpTransactUrl(), sandbox.HttpsTransactUrl()}) {
    SCOPED_TRACE(url);
    sandbox.InjectFault({.drop_connection = true});
    // Kept in a variable because the same envelope is posted twice: once with the connection
    // dropped, once with a reply.
    const std::string envelope =
        PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", std::to_string(amount++)));
    try {
      http.Post(url, envelope, kHeaders);
      ADD_FAILURE() << "the call succeeded";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), "Empty reply from server");
    }
    EXPECT_EQ(http.Post(url, envelope, kHeaders).status, 200);  // the next call gets through
  }
  // Four requests were posted but two sales are listed, one for each address. The dropped request
  // was booked, and its identical repeat added nothing.
  EXPECT_EQ(sandbox.Site(228226448).open_batch.size(), 2u);
}

TEST(SandboxFaultsDelay, ADelayLongerThanTheClientWaitsEndsTheCallByItsTimeout) {
  SandboxRunner sandbox;
  // The delay of 1000 ms is well above the client's read timeout of 200 ms set below, so the
  // client gives up first.
  sandbox.InjectFault({.delay = std::chrono::milliseconds(1000)});
  httplib::Client client(sandbox.HttpOrigin());
  client.set_read_timeout(std::chrono::milliseconds(200));
  const std::string envelope = PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", "1.00"));
  const httplib::Result delayed = client.Post("/wswebservices/transact.asmx", envelope, "text/xml");
  EXPECT_EQ(delayed.error(), httplib::Error::Read);
  // The short wait was for the delayed call only: a slow build (the ThreadSanitizer run)
  // can take 200 ms over a worker thread's first request.
  client.set_read_timeout(std::chrono::seconds(10));
  // The plan was used up by the first call, so this one is not delayed. It repeats the same
  // envelope on purpose, to learn from the reply whether the first was booked.
  const httplib::Result next = client.Post("/wswebservices/transact.asmx", envelope, "text/xml");
  // Asserted because the next line dereferences the result.
  ASSERT_TRUE(next);
  EXPECT_EQ(ElementText(next->body, "description"), "Duplicate Transaction");  // the delayed one was served
}

}  // namespace
}  // namespace kavron::testing
