/*
 * Ties the transaction service's constants to the build constants and its raw envelope templates
 * to fixture files. A change on one side alone makes a comparison fail.
 */
#include "services/transact_envelopes.h"

#include <gtest/gtest.h>

#include "build_constants.h"
#include "platform/text.h"
#include "services/transact_contract.h"
#include "tests/support/fixtures.h"

namespace kavron::services {
namespace {

TEST(TransactContract, NamespaceActionsAndBuiltInAddressComeFromTheBuildConstants) {
  // The namespace and the service address rest on separate build constants, so changing one does
  // not move the other.
  const std::string ns = "http://" + std::string(build::kNamespaceHost) + "/TransGateway/Transact";
  EXPECT_EQ(kTransactNamespace, ns);
  EXPECT_EQ(PostXMLAction, ns + "/PostXML");
  EXPECT_EQ(CloseBatchAction, ns + "/CloseBatch");
  EXPECT_EQ(kTransactBuiltInAddress, std::string(build::kMainHttpsOrigin) + "/wswebservices/transact.asmx");
}

TEST(TransactEnvelopes, EachTemplateIsOneSoap12Line) {
  EXPECT_EQ(PostXMLEnvelope, testing::Fixture("requests/postxml_template.xml"));
  // UserName is filled from the placeholder "|CLIENTID".
  EXPECT_EQ(CloseBatchEnvelope, testing::Fixture("requests/closebatch_template.xml"));
}

TEST(TransactEnvelopes, RetailIdentifiersFillTheirFields) {
  // Each replacement works on the result of the one before, and the three filled elements must end
  // up adjacent and in this order.
  std::string envelope = text::ReplaceAll(PostXMLEnvelope, kClientIdPlaceholder, "1032");
  envelope = text::ReplaceAll(envelope, kSitePlaceholder, "228226448");
  envelope = text::ReplaceAll(envelope, kPricePlaceholder, "74");
  EXPECT_NE(envelope.find("<clientid>1032</clientid><siteid>228226448</siteid><priceid>74</priceid>"),
            std::string::npos);
}

}  // namespace
}  // namespace kavron::services
