#include "services/transact_envelopes.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "services/transact_contract.h"

namespace kavron::services {
namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope"
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>";

TEST(TransactContract, NamespaceActionsAndBuiltInAddressComeFromTheBuildConstants) {
  EXPECT_EQ(kTransactNamespace, "http://gateway.kavron.test/TransGateway/Transact");
  EXPECT_EQ(PostXMLAction, "http://gateway.kavron.test/TransGateway/Transact/PostXML");
  EXPECT_EQ(CloseBatchAction, "http://gateway.kavron.test/TransGateway/Transact/CloseBatch");
  EXPECT_EQ(kTransactBuiltInAddress, "https://127.0.0.1:18443/wswebservices/transact.asmx");
}

TEST(TransactEnvelopes, PostXMLTemplateIsOneSoap12Line) {
  EXPECT_EQ(PostXMLEnvelope,
            std::string(kHead) +
                "<PostXML xmlns=\"http://gateway.kavron.test/TransGateway/Transact\">"
                "<clientid>|CLIENTID</clientid><siteid>|SITE</siteid><priceid>|PRICE</priceid>"
                "<password>|PASSWORD</password><ver>|VER</ver><product>|PRODUCT</product><key>|KEY</key>"
                "<XMLData>|REQUESTXML</XMLData></PostXML></soap12:Body></soap12:Envelope>");
}

TEST(TransactEnvelopes, CloseBatchTemplateFillsUserNameFromClientId) {
  EXPECT_EQ(CloseBatchEnvelope,
            std::string(kHead) +
                "<CloseBatch xmlns=\"http://gateway.kavron.test/TransGateway/Transact\">"
                "<UserName>|CLIENTID</UserName><Password>|PASSWORD</Password><SiteID>|SITE</SiteID>"
                "<BatchNumber>|BATCHNUMBER</BatchNumber></CloseBatch></soap12:Body></soap12:Envelope>");
}

TEST(TransactEnvelopes, RetailIdentifiersFillTheirFields) {
  std::string envelope = text::ReplaceAll(PostXMLEnvelope, kClientIdPlaceholder, "1032");
  envelope = text::ReplaceAll(envelope, kSitePlaceholder, "228226448");
  envelope = text::ReplaceAll(envelope, kPricePlaceholder, "74");
  EXPECT_NE(envelope.find("<clientid>1032</clientid><siteid>228226448</siteid><priceid>74</priceid>"),
            std::string::npos);
}

}  // namespace
}  // namespace kavron::services
