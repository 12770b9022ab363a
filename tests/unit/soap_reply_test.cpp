#include "services/soap_reply.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace kavron::services {
namespace {

std::string Soap11Reply(std::string_view result_element) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap:Body><PostXMLResponse xmlns=\"http://gateway.kavron.test/TransGateway/Transact\">" +
         std::string(result_element) + "</PostXMLResponse></soap:Body></soap:Envelope>";
}

std::string ErrorOf(std::string_view reply, std::string_view operation) {
  try {
    ReadSoapResult(reply, operation);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(SoapReply, ResultContentIsHandedBackExactlyAsItCame) {
  struct Case {
    const char* content;
  } cases[] = {
      {"<reply><a>1</a><b>0</b><datablock><c></c></datablock></reply>"},  // empty elements stay open/close pairs
      {"<reply x='1' y=\"a>b\"><a>&amp;&lt;</a></reply>"},                // quotes, '>' in a value, entities kept
      {"<reply>\n  <a>1</a>\n</reply>"},                                  // white space kept
      {"<r><PostXMLResult>nested</PostXMLResult></r><!-- </PostXMLResult> --><![CDATA[</x>]]>"},
      {"&lt;reply&gt;escaped text&lt;/reply&gt;"},
      {"<r/><?pi a>b?><r2 />"},
      {"<!---> </PostXMLResult> --><a/><!----><![CDATA[]]><?p?>"},  // a comment's end is sought after its "<!--"
      {""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(ReadSoapResult(Soap11Reply("<PostXMLResult>" + std::string(c.content) + "</PostXMLResult>"), "PostXML"),
              c.content);
  }
}

TEST(SoapReply, CommentOpenedByDashesAndGreaterThanIsReadWhole) {
  // "<!-->" opens a comment, it does not close one.
  EXPECT_EQ(ReadSoapResult("<s:Envelope xmlns:s=\"x\"><s:Body><PostXMLResponse><PostXMLResult><!--> </x> -->"
                           "<reply>1</reply></PostXMLResult></PostXMLResponse></s:Body></s:Envelope>",
                           "PostXML"),
            "<!--> </x> --><reply>1</reply>");
}

TEST(SoapReply, SelfClosedOrPrefixedResultElements) {
  EXPECT_EQ(ReadSoapResult(Soap11Reply("<PostXMLResult/>"), "PostXML"), "");
  EXPECT_EQ(ReadSoapResult(Soap11Reply("<t:PostXMLResult xmlns:t=\"u\"><a/></t:PostXMLResult>"), "PostXML"), "<a/>");
  const std::string soap12 =
      "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><CloseBatchResponse>"
      "<CloseBatchResult><reply><b>0</b></reply></CloseBatchResult></CloseBatchResponse></env:Body></env:Envelope>";
  EXPECT_EQ(ReadSoapResult(soap12, "CloseBatch"), "<reply><b>0</b></reply>");
}

TEST(SoapReply, FaultsRaiseTheirText) {
  EXPECT_EQ(ErrorOf("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                    "<faultcode>s:Client</faultcode><faultstring>Missing field 'siteid'</faultstring>"
                    "</s:Fault></s:Body></s:Envelope>",
                    "PostXML"),
            "Missing field 'siteid'");
  EXPECT_EQ(ErrorOf("<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><e:Fault>"
                    "<e:Code><e:Value>e:Sender</e:Value></e:Code><e:Reason><e:Text xml:lang=\"en\">Bad request"
                    "</e:Text></e:Reason></e:Fault></e:Body></e:Envelope>",
                    "PostXML"),
            "Bad request");
}

TEST(SoapReply, RepliesWithoutAResultRaiseClearErrors) {
  EXPECT_EQ(ErrorOf(Soap11Reply("<OtherResult>x</OtherResult>"), "PostXML"),
            "The reply holds no PostXMLResult element");
  EXPECT_EQ(ErrorOf(Soap11Reply("<PostXMLResult>x</PostXMLResult>"), "CloseBatch"),
            "The reply holds no CloseBatchResult element");
  EXPECT_EQ(ErrorOf("<html><body>hi</body></html>", "PostXML"), "The reply holds no PostXMLResult element");
  EXPECT_EQ(ErrorOf("", "PostXML"), "The reply is not a SOAP envelope: No document element found");
  EXPECT_EQ(ErrorOf(Soap11Reply("<PostXMLResult><a></PostXMLResult>"), "PostXML"),
            "The reply is not a SOAP envelope: Start-end tags mismatch");
}

}  // namespace
}  // namespace kavron::services
