// Malformed requests get a SOAP fault that says what is wrong, never a crash: a table
// of broken envelopes, then a bounded loop of generated mutations.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/error.h"
#include "platform/http_client.h"
#include "platform/text.h"
#include "sandbox/gateway.h"
#include "sandbox/transact_service.h"
#include "services/soap_contract.h"
#include "services/soap_reply.h"
#include "services/transact_contract.h"
#include "tests/support/mutated.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

const std::string kNamespace(services::kTransactNamespace);
const std::string kServes = "; this service serves PostHTTP, PostXML and CloseBatch in namespace '" + kNamespace + "'";

std::string RawSale() { return PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", "10.00")); }
std::string TypedSale() { return PostXmlEnvelope(WireForm::kTyped, SaleDocument("4111111111111111", "10.00")); }
std::string RawClose() { return CloseBatchEnvelope(WireForm::kRaw); }

std::string Replaced(const std::string& text, std::string_view from, std::string_view to) {
  const std::string replaced = text::ReplaceAll(text, from, to);
  EXPECT_NE(replaced, text) << "no " << from;
  return replaced;
}

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string Soap12(const std::string& body) {
  return "<s:Envelope xmlns:s=\"" + std::string(services::kSoap12EnvelopeNamespace) + "\"><s:Body>" + body +
         "</s:Body></s:Envelope>";
}

class SandboxMalformed : public ::testing::Test {
 protected:
  HttpResponse Post(const std::string& body) {
    return http_.Post(sandbox_.HttpTransactUrl(), body,
                      {{"Content-Type", "text/xml; charset=\"utf-8\""}, {"SOAPAction", ""}});
  }

  SandboxRunner sandbox_;
  HttpClient http_;
};

TEST_F(SandboxMalformed, AnswersEachBrokenRequestWithAFaultSayingWhy) {
  struct Case {
    const char* name;
    std::string body;
    std::string fault;
    bool soap12;
  } cases[] = {
      {"empty body", "", "The request has no body: POST a SOAP envelope", false},
      {"plain text", "not xml at all", "The request is not XML: No document element found at offset 14", false},
      {"mismatched tags", "<a><b></a>", "The request is not XML: Start-end tags mismatch at offset 8", false},
      {"cut short", RawSale().substr(0, 200), "The request is not XML: Error parsing element attribute at offset 168",
       false},
      {"deep nesting, unclosed", Repeated("<a>", 100000),
       "The request is not XML: Start-end tags mismatch at offset 299999", false},
      {"deep nesting", Repeated("<a>", 100000) + Repeated("</a>", 100000),
       "The request is not a SOAP 1.1 or 1.2 envelope", false},
      {"no envelope", "<root/>", "The request is not a SOAP 1.1 or 1.2 envelope", false},
      {"envelope of another namespace", "<Envelope xmlns=\"urn:x\"><Body/></Envelope>",
       "The request is not a SOAP 1.1 or 1.2 envelope", false},
      {"no Body",
       "<s:Envelope xmlns:s=\"" + std::string(services::kSoap12EnvelopeNamespace) + "\"><s:Header/></s:Envelope>",
       "The SOAP envelope has no Body", true},
      {"empty Body", Soap12(""), "The SOAP Body holds no operation", true},
      {"unknown operation", Soap12("<Refund xmlns=\"" + kNamespace + "\"/>"), "Unknown operation 'Refund'" + kServes,
       true},
      {"operation of another namespace", Soap12("<PostXML xmlns=\"urn:other\"/>"),
       "Unknown operation 'PostXML' in namespace 'urn:other'" + kServes, true},
      {"operation without namespace", Replaced(TypedSale(), " xmlns=\"" + kNamespace + "\"", ""),
       "Unknown operation 'PostXML' in namespace ''" + kServes, false},
      {"PostHTTP without PostXML's fields",
       Soap12("<PostHTTP xmlns=\"" + kNamespace + "\"><postdata>x</postdata></PostHTTP>"),
       "PostHTTP: the field 'clientid' is missing", true},
      {"missing siteid", Replaced(RawSale(), "<siteid>228226448</siteid>", ""),
       "PostXML: the field 'siteid' is missing", true},
      {"missing key", Replaced(TypedSale(), "<key>test-key</key>", ""), "PostXML: the field 'key' is missing", false},
      {"missing XMLData",
       RawSale().substr(0, RawSale().find("<XMLData>")) + "</PostXML></soap12:Body></soap12:Envelope>",
       "PostXML: the field 'XMLData' is missing", true},
      {"client id not a number", Replaced(RawSale(), "<clientid>1032</clientid>", "<clientid>abc</clientid>"),
       "PostXML: the field 'clientid' must be a whole number, not 'abc'", true},
      {"site id too large", Replaced(RawSale(), "<siteid>228226448</siteid>", "<siteid>99999999999</siteid>"),
       "PostXML: the field 'siteid' must be a whole number, not '99999999999'", true},
      {"empty price id", Replaced(RawSale(), "<priceid>74</priceid>", "<priceid></priceid>"),
       "PostXML: the field 'priceid' must be a whole number, not ''", true},
      {"XMLData not XML", PostXmlEnvelope(WireForm::kRaw, "hello"),
       "XMLData is not a request document: No document element found at offset 5", true},
      {"XMLData of another root", PostXmlEnvelope(WireForm::kTyped, "<other/>"),
       "XMLData is not a request document: its root element is 'other', not 'request'", false},
      {"XMLData cut short", PostXmlEnvelope(WireForm::kRaw, "<request><transtype>Sale"),
       "XMLData is not a request document: Start-end tags mismatch at offset 23", true},
      {"close with a site id that is no number",
       Replaced(RawClose(), "<SiteID>228226448</SiteID>", "<SiteID>x</SiteID>"),
       "CloseBatch: the field 'SiteID' must be a whole number, not 'x'", true},
      {"close with a user name that is no number",
       Replaced(RawClose(), "<UserName>1032</UserName>", "<UserName>admin</UserName>"),
       "CloseBatch: the field 'UserName' must be a whole number, not 'admin'", true},
      {"close with a batch number that is no number",
       Replaced(RawClose(), "<BatchNumber></BatchNumber>", "<BatchNumber>b1</BatchNumber>"),
       "CloseBatch: the field 'BatchNumber' must be a whole number, not 'b1'", true},
      {"close without password", Replaced(RawClose(), "<Password>test-password</Password>", ""),
       "CloseBatch: the field 'Password' is missing", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResponse response = Post(c.body);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.content_type, c.soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8");
    EXPECT_NE(
        response.body.find(c.soap12 ? "<soap:Value>soap:Sender</soap:Value>" : "<faultcode>soap:Client</faultcode>"),
        std::string::npos);
    try {
      services::ReadSoapResult(response.body, "PostXML");
      ADD_FAILURE() << "no fault: " << response.body;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.fault);
    }
  }
  EXPECT_TRUE(sandbox_.Site(228226448).open_batch.empty());
}

TEST_F(SandboxMalformed, SurvivesGeneratedDamageOverHttp) {
  const std::string seeds[] = {RawSale(), TypedSale(), RawClose(), CloseBatchEnvelope(WireForm::kTyped)};
  std::mt19937 random(20240607);
  for (int i = 0; i < 400; ++i) {
    const std::string body = Mutated(seeds[i % 4], random);
    SCOPED_TRACE(body);
    const HttpResponse response = Post(body);
    ASSERT_TRUE(response.status == 200 || response.status == 500) << response.status;
    ASSERT_TRUE(response.body.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope"));
  }
  EXPECT_EQ(ElementText(Post(PostXmlEnvelope(WireForm::kRaw, SaleDocument("5555555555554444", "1.00"))).body, "result"),
            "Approved");
}

TEST(SandboxMalformedInProcess, SurvivesManyMoreGeneratedDamages) {
  sandbox::Gateway gateway;
  sandbox::TransactService service(gateway);
  const std::string seeds[] = {RawSale(), TypedSale(), RawClose()};
  std::mt19937 random(7);
  int faults = 0;
  for (int i = 0; i < 20000; ++i) {
    const sandbox::HttpAnswer answer = service.Answer(Mutated(seeds[i % 3], random));
    ASSERT_TRUE(answer.status == 200 || answer.status == 500);
    faults += answer.status == 500;
  }
  EXPECT_GT(faults, 10000);  // the damage does reach the checks
}

}  // namespace
}  // namespace kavron::testing
