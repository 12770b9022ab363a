// The sandbox gateway's rules, over loopback in both of the client's wire forms.
#include <gtest/gtest.h>

#include <string>

#include "build_constants.h"
#include "platform/http_client.h"
#include "services/soap_contract.h"
#include "tests/support/sandbox_runner.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

constexpr std::int32_t kSite = 228226448;
constexpr const char* kVisa = "4111111111111111";
constexpr const char* kMasterCard = "5555555555554444";

class SandboxRules : public ::testing::TestWithParam<WireForm> {
 protected:
  HttpResponse Post(const std::string& envelope) {
    return http_.Post(sandbox_.HttpTransactUrl(), envelope,
                      {{"Content-Type", std::string(services::kSoapContentType)}, {"SOAPAction", ""}});
  }
  // The reply document of a PostXML request carrying document.
  std::string Transact(const std::string& document) {
    return ElementText(Post(PostXmlEnvelope(GetParam(), document)).body, "PostXMLResult");
  }
  std::string CloseBatch(std::string_view batch_number = "") {
    return ElementText(Post(CloseBatchEnvelope(GetParam(), TestConnectionSettings(), batch_number)).body,
                       "CloseBatchResult");
  }

  SandboxRunner sandbox_;
  HttpClient http_;
};

std::string FormName(const ::testing::TestParamInfo<WireForm>& info) {
  return info.param == WireForm::kTyped ? "Typed" : "Raw";
}

INSTANTIATE_TEST_SUITE_P(BothWireForms, SandboxRules, ::testing::Values(WireForm::kTyped, WireForm::kRaw), FormName);

TEST_P(SandboxRules, ApprovesASaleInTheEnvelopeOfTheRequestsVersion) {
  const HttpResponse response = Post(PostXmlEnvelope(GetParam(), SaleDocument(kVisa, "10.00")));

  const bool soap12 = GetParam() == WireForm::kRaw;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.content_type, soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8");
  const std::string host = build::kNamespaceHost;
  const std::string reply =
      "<reply><result>Approved</result><responsecode>0</responsecode><description>Approved</description>"
      "<gateid>100001</gateid><authcode>907919</authcode><responseurl>http://" + host + "/receipts/100001"
      "</responseurl><datablock><transtype>Sale</transtype><amount>10.00</amount><cardtype>VISA</cardtype>"
      "<last4>1111</last4><client_transref></client_transref><batchnumber>1</batchnumber></datablock></reply>";
  EXPECT_EQ(response.body,
            std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") +
                std::string(soap12 ? services::kSoap12EnvelopeNamespace : services::kSoap11EnvelopeNamespace) +
                "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/"
                "XMLSchema\"><soap:Body><PostXMLResponse xmlns=\"http://" + host + "/TransGateway/Transact\">"
                "<PostXMLResult>" + reply + "</PostXMLResult></PostXMLResponse></soap:Body></soap:Envelope>");

  const sandbox::SiteState site = sandbox_.Site(kSite);
  ASSERT_EQ(site.open_batch.size(), 1u);
  EXPECT_EQ(site.open_batch[0].gate_id, 100001);
  EXPECT_EQ(site.open_batch[0].amount_cents, 1000);
  EXPECT_EQ(site.open_batch[0].card_number, kVisa);
}

}  // namespace
}  // namespace kavron::testing
