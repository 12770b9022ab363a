#include "services/soap_serializer.h"

#include <gtest/gtest.h>

#include "services/transact_contract.h"
#include "services/transact_fields.h"

namespace kavron::services {
namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>";
constexpr std::string_view kTail = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

std::string Envelope(std::string_view body) { return std::string(kHead) + std::string(body) + std::string(kTail); }

TEST(SoapSerializer, PostXMLFieldsInOrderUnqualifiedUnderTheNS1Element) {
  PostXML record;
  record.clientid = 1032;
  record.siteid = 228226448;
  record.priceid = -74;
  record.password = "pw";
  record.ver = "1.0";
  record.product = "DEMO";
  record.key = "k&y";
  record.XMLData = "<request><amount>1.00</amount></request>";
  EXPECT_EQ(SerializeSoapRequest(kTransactNamespace, kPostXMLOperation, SoapFields(record)),
            Envelope("<NS1:PostXML xmlns:NS1=\"http://gateway.kavron.test/TransGateway/Transact\">"
                     "<clientid>1032</clientid><siteid>228226448</siteid><priceid>-74</priceid>"
                     "<password>pw</password><ver>1.0</ver><product>DEMO</product><key>k&amp;y</key>"
                     "<XMLData>&lt;request&gt;&lt;amount&gt;1.00&lt;/amount&gt;&lt;/request&gt;</XMLData>"
                     "</NS1:PostXML>"));
}

TEST(SoapSerializer, CloseBatchFieldsInOrder) {
  CloseBatch record;
  record.UserName = "1032";
  record.Password = "secret";
  record.SiteID = 228226448;
  record.BatchNumber = "";
  EXPECT_EQ(SerializeSoapRequest(kTransactNamespace, kCloseBatchOperation, SoapFields(record)),
            Envelope("<NS1:CloseBatch xmlns:NS1=\"http://gateway.kavron.test/TransGateway/Transact\">"
                     "<UserName>1032</UserName><Password>secret</Password><SiteID>228226448</SiteID>"
                     "<BatchNumber></BatchNumber></NS1:CloseBatch>"));
}

TEST(SoapSerializer, EscapesMarkupButLeavesQuotesAndNonAscii) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
      {"&amp;", "&amp;amp;"},  // already escaped text is escaped again: it is a value
      {"\"it's\"", "\"it's\""},
      {"M\xc3\xbcller", "M\xc3\xbcller"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapeXmlText(c.text), c.expected);
  }
}

}  // namespace
}  // namespace kavron::services
