#include "services/soap_rewrite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "log/log.h"
#include "services/transact_contract.h"
#include "services/transact_fields.h"
#include "services/transact_hook.h"

namespace kavron::services {
namespace {

using testing::ElementsAre;

PostXML SampleRecord() {
  PostXML record;
  record.clientid = 1032;
  record.siteid = 228226448;
  record.priceid = 74;
  record.password = "secret";
  record.ver = "1";
  record.product = "P";
  record.key = "abc";
  record.XMLData = "<request/>";
  return record;
}

TEST(SoapRewrite, TypedEnvelopeBecomesDefaultNamespaceAndSoapPrefix) {
  std::string request = SerializeSoapRequest(kTransactNamespace, kPostXMLOperation, SoapFields(SampleRecord()));
  Log log;
  TransHTTBeforeExecute("PostXML", request, log, false);
  EXPECT_EQ(request,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<SOAP:Envelope xmlns:SOAP=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP:Body>"
            "<PostXML xmlns=\"http://gateway.kavron.test/TransGateway/Transact\">"
            "<clientid>1032</clientid><siteid>228226448</siteid><priceid>74</priceid>"
            "<password>secret</password><ver>1</ver><product>P</product><key>abc</key>"
            "<XMLData>&lt;request/&gt;</XMLData></PostXML></SOAP:Body></SOAP:Envelope>");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SoapRewrite, ReplacementsRunInOrderOverTheWholeText) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<a:NS1>", "<a>"},  // ":NS1" first
      {"NS1:NS1:x", "x"},  // every occurrence
      {":NS1:", ":"},      // ":NS1" goes before "NS1:" can match
      {"SOAP-ENV:Body SOAP-ENV", "SOAP:Body SOAP"},
      {"SOAP-ENV:NS1:", "SOAP:"},          // ":NS1" removed, then the prefix rewritten
      {"soap-env:ns1:", "soap-env:ns1:"},  // case-sensitive
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string request = c.in;
    Log log;
    RewriteSoapRequest("PostXML", request, log, false);
    EXPECT_EQ(request, c.out);
  }
}

TEST(SoapRewrite, ValuesInsideXMLDataAreRewrittenToo) {
  PostXML record = SampleRecord();
  record.XMLData = "<request><memo>NS1:a SOAP-ENV b :NS1</memo></request>";
  record.product = "SOAP-ENV:x";
  std::string request = SerializeSoapRequest(kTransactNamespace, kPostXMLOperation, SoapFields(record));
  Log log;
  TransHTTBeforeExecute("PostXML", request, log, false);
  EXPECT_NE(request.find("<product>SOAP:x</product>"), std::string::npos) << request;
  EXPECT_NE(request.find("<XMLData>&lt;request&gt;&lt;memo&gt;a SOAP b &lt;/memo&gt;&lt;/request&gt;</XMLData>"),
            std::string::npos)
      << request;
  EXPECT_EQ(request.find("NS1"), std::string::npos);
  EXPECT_EQ(request.find("SOAP-ENV"), std::string::npos);
}

TEST(SoapRewrite, ShowRequestXmlEchoesBothTextsMasked) {
  std::string request =
      "<SOAP-ENV:Body><NS1:PostXML xmlns:NS1=\"u\"><password>secret</password>"
      "<Key>abc</Key><ver>1</ver></NS1:PostXML></SOAP-ENV:Body>";
  Log log;
  log.Append("before");
  TransHTTBeforeExecute("PostXML", request, log, true);
  EXPECT_THAT(log.Lines(), ElementsAre("before", "Start REQUEST XML", "PostXML",
                                       "<SOAP-ENV:Body><NS1:PostXML xmlns:NS1=\"u\"><password>********</password>"
                                       "<Key>********</Key><ver>1</ver></NS1:PostXML></SOAP-ENV:Body>",
                                       "End   REQUEST XML", "", "Start MODIFIED REQUEST XML", "PostXML",
                                       "<SOAP:Body><PostXML xmlns=\"u\"><password>********</password>"
                                       "<Key>********</Key><ver>1</ver></PostXML></SOAP:Body>",
                                       "End   MODIFIED REQUEST XML", ""));
  // Masking is for the log only: the text sent keeps its secrets.
  EXPECT_EQ(request,
            "<SOAP:Body><PostXML xmlns=\"u\"><password>secret</password>"
            "<Key>abc</Key><ver>1</ver></PostXML></SOAP:Body>");
}

TEST(SoapRewrite, WithoutShowRequestXmlNothingIsLogged) {
  std::string request = "<NS1:x/>";
  Log log;
  log.Append("kept");
  TransHTTBeforeExecute("CloseBatch", request, log, false);
  EXPECT_THAT(log.Lines(), ElementsAre("kept"));
  EXPECT_EQ(request, "<x/>");
}

}  // namespace
}  // namespace kavron::services
