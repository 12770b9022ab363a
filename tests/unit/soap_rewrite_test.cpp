/*
 * Pins the text replacements that turn a serialized typed request into the form that is sent: the
 * NS1 prefix disappears and SOAP-ENV becomes SOAP. Some tests take a full envelope from the
 * serializer, others a bare fragment, and RewriteSoapRequest changes the string in place. The Log
 * passed along receives the text before and after the change, with secrets masked, when the last
 * argument is true.
 */
#include "services/soap_rewrite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "log/log.h"
#include "services/soap_operation.h"
#include "services/transact_operations.h"

namespace kavron::services {
namespace {

using testing::ElementsAre;

// PostXML's values in field order.
std::vector<std::string> SampleValues() { return {"1032", "228226448", "74", "secret", "1", "P", "abc", "<request/>"}; }

// TypedFields converts the first three values to integers, so they must be numeric even in tests
// that only care about the rewriting.
std::string Serialized(const std::vector<std::string>& values) {
  return SerializeSoapRequest(kPostXML, TypedFields(kPostXML, values));
}

TEST(SoapRewrite, TypedEnvelopeBecomesDefaultNamespaceAndSoapPrefix) {
  std::string request = Serialized(SampleValues());
  Log log;
  RewriteSoapRequest("PostXML", request, log, false);
  // Dropping ":NS1" also turns the declaration xmlns:NS1= into a plain xmlns=. PostXML and its
  // unprefixed children therefore end up in the service's namespace by default.
  EXPECT_EQ(request,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<SOAP:Envelope xmlns:SOAP=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP:Body>"
            "<PostXML xmlns=\"" +
                std::string(kTransactNamespace) +
                "\">"
                "<clientid>1032</clientid><siteid>228226448</siteid><priceid>74</priceid>"
                "<password>secret</password><ver>1</ver><product>P</product><key>abc</key>"
                "<XMLData>&lt;request/&gt;</XMLData></PostXML></SOAP:Body></SOAP:Envelope>");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SoapRewrite, ReplacementsRunInOrderOverTheWholeText) {
  // In "NS1:NS1:x" the pass for ":NS1" takes the middle part and leaves "NS1:x"; the pass for
  // "NS1:" then leaves "x".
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
  std::vector<std::string> values = SampleValues();
  // The blank before the final ":NS1" stays when the prefix goes, so the expected memo text ends
  // in "b " with a space.
  values[7] = "<request><memo>NS1:a SOAP-ENV b :NS1</memo></request>";
  values[5] = "SOAP-ENV:x";
  std::string request = Serialized(values);
  Log log;
  RewriteSoapRequest("PostXML", request, log, false);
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
  RewriteSoapRequest("PostXML", request, log, true);
  // Each block is five entries: start line, operation name, text, end line and an empty line. The
  // first text is taken before the replacements and so still has its prefixes. Earlier log lines
  // stay in front.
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
  // The flag governs logging alone; the request is rewritten either way.
  RewriteSoapRequest("CloseBatch", request, log, false);
  EXPECT_THAT(log.Lines(), ElementsAre("kept"));
  EXPECT_EQ(request, "<x/>");
}

}  // namespace
}  // namespace kavron::services
