/*
 * Checks the exact text of typed requests: TypedFields pairs the values with the operation's
 * fields, and SerializeSoapRequest wraps them in a SOAP 1.1 envelope. The operation element
 * carries the NS1 prefix and its declaration, while the fields inside stay unprefixed. The
 * escaping of values is also tested on its own.
 */
#include "services/soap_serializer.h"

#include <gtest/gtest.h>

#include "platform/xml_escape.h"
#include "services/soap_operation.h"
#include "services/transact_operations.h"

namespace kavron::services {
namespace {

// The head leaves Envelope and Body open and the tail closes them, with no line breaks between, so
// a whole envelope compares as one string.
constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>";
constexpr std::string_view kTail = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

std::string Envelope(std::string_view body) { return std::string(kHead) + std::string(body) + std::string(kTail); }

TEST(SoapSerializer, PostXMLFieldsInOrderUnqualifiedUnderTheNS1Element) {
  // The negative price identifier must survive the integer conversion, while "1.0" belongs to a
  // text field and is not converted.
  const std::string values[] = {"1032", "228226448", "-74", "pw",
                                "1.0",  "DEMO",      "k&y", "<request><amount>1.00</amount></request>"};
  EXPECT_EQ(SerializeSoapRequest(kPostXML, TypedFields(kPostXML, values)),
            Envelope("<NS1:PostXML xmlns:NS1=\"" + std::string(kTransactNamespace) +
                     "\">"
                     "<clientid>1032</clientid><siteid>228226448</siteid><priceid>-74</priceid>"
                     "<password>pw</password><ver>1.0</ver><product>DEMO</product><key>k&amp;y</key>"
                     "<XMLData>&lt;request&gt;&lt;amount&gt;1.00&lt;/amount&gt;&lt;/request&gt;</XMLData>"
                     "</NS1:PostXML>"));
}

TEST(SoapSerializer, CloseBatchFieldsInOrder) {
  // An empty batch number still yields its element, as a start and an end tag.
  const std::string values[] = {"1032", "secret", "228226448", ""};
  EXPECT_EQ(SerializeSoapRequest(kCloseBatch, TypedFields(kCloseBatch, values)),
            Envelope("<NS1:CloseBatch xmlns:NS1=\"" + std::string(kTransactNamespace) +
                     "\">"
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
  // The two bytes of the u-umlaut pass through unchanged, which fits the UTF-8 declared in the
  // envelope's head.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(xml::EscapeText(c.text), c.expected);
  }
}

}  // namespace
}  // namespace kavron::services
