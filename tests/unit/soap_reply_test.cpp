/*
 * Checks how the text of a SOAP reply becomes an operation's result or an error. ReadSoapResult
 * looks for the element named after the operation, such as PostXMLResult for "PostXML", and
 * returns its content as markup if it holds elements and as decoded text if not. ThrowIfSoapFault
 * returns nothing and throws only for a fault envelope. Both report through Error, whose text the
 * tests compare.
 */
#include "services/soap_reply.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace kavron::services {
namespace {

// Takes the whole result element and not just its content, so that a test can pass one that is
// self-closed, prefixed or wrongly named. The response element around it is PostXMLResponse
// whatever operation is asked for.
std::string Soap11Reply(std::string_view result_element) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap:Body><PostXMLResponse xmlns=\"http://gateway.kavron.test/TransGateway/Transact\">" +
         std::string(result_element) + "</PostXMLResponse></soap:Body></soap:Envelope>";
}

// Turns the outcome into a text: "(no error)" makes a missing exception show up as an ordinary
// mismatch. Exceptions of other types pass through and fail the test.
std::string ErrorOf(std::string_view reply, std::string_view operation) {
  try {
    ReadSoapResult(reply, operation);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// A result that holds elements comes back as the markup it stands as in the reply, but
// for empty elements written short, which come out as a start and an end tag: the reply
// parser takes "<x/>" for a field of its own and every later column would shift.
TEST(SoapReply, MarkupComesBackAsItStandsWithEmptyElementsOpened) {
  // The cases aim at places where a plain search for "/>" or for the end tag goes wrong: inside a
  // quoted attribute value, a comment, a CDATA section or a nested element with the result's own
  // name. Only real empty elements are opened, and white space before their slash goes, so "<d
  // x='/>'  />" becomes "<d x='/>'></d>".
  struct Case {
    const char* content;
    const char* result;
  } cases[] = {
      {"<reply><a>1</a><b>0</b><datablock><c></c></datablock></reply>",
       "<reply><a>1</a><b>0</b><datablock><c></c></datablock></reply>"},
      {"<reply><a>1</a><b/><datablock><c/><d x='/>'  /></datablock></reply>",
       "<reply><a>1</a><b></b><datablock><c></c><d x='/>'></d></datablock></reply>"},
      {"<reply x='1' y=\"a>b\"><a>&amp;&lt;</a></reply>",  // quotes, '>' in a value, entities kept
       "<reply x='1' y=\"a>b\"><a>&amp;&lt;</a></reply>"},
      {"<reply>\n  <a>1</a>\n</reply>", "<reply>\n  <a>1</a>\n</reply>"},  // white space kept
      {"<r><PostXMLResult>nested</PostXMLResult></r><!-- </PostXMLResult> <x/> --><![CDATA[</x><y/>]]>",
       "<r><PostXMLResult>nested</PostXMLResult></r><!-- </PostXMLResult> <x/> --><![CDATA[</x><y/>]]>"},
      {"<r/><?pi a>b?><r2 />", "<r></r><?pi a>b?><r2></r2>"},
      {"<!---> </PostXMLResult> --><a/><!----><![CDATA[]]><?p?>",  // a comment's end is sought after its "<!--"
       "<!---> </PostXMLResult> --><a></a><!----><![CDATA[]]><?p?>"},
      {"text <t:a xmlns:t='u'/> more", "text <t:a xmlns:t='u'></t:a> more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(ReadSoapResult(Soap11Reply("<PostXMLResult>" + std::string(c.content) + "</PostXMLResult>"), "PostXML"),
              c.result);
  }
}

// A result that holds only text is read as a SOAP client reads a string: its character
// data, references decoded, CDATA sections joined in.
TEST(SoapReply, TextComesBackAsItsCharacterData) {
  // References are decoded once only: "&amp;amp;" becomes "&amp;" and not "&". Markup that appears
  // through decoding is not treated further, so "<b/>" stays short here. A comment is dropped,
  // unlike in a result with elements, and a tag inside it does not make the result count as
  // markup.
  struct Case {
    const char* content;
    const char* result;
  } cases[] = {
      {"&lt;reply&gt;&lt;result&gt;Approved&lt;/result&gt;&lt;b/&gt;&lt;/reply&gt;",
       "<reply><result>Approved</result><b/></reply>"},
      {"&lt;a&gt;&amp;amp;&#38;&#x3C;&quot;&apos;&lt;/a&gt;", "<a>&amp;&<\"'</a>"},
      {"<![CDATA[<reply><a>1</a>]]>&lt;b&gt;2&lt;/b&gt;<![CDATA[</reply>]]>", "<reply><a>1</a><b>2</b></reply>"},
      {"plain words", "plain words"},
      {"  ", "  "},
      {"a<!-- <x/> -->b", "ab"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(ReadSoapResult(Soap11Reply("<PostXMLResult>" + std::string(c.content) + "</PostXMLResult>"), "PostXML"),
              c.result);
  }
}

// The comment runs on to the "-->" after "</x>"; ending it at its first '>' would leave "</x>" as
// a stray end tag. It is kept because the reply element makes this a markup result. The envelope's
// namespace is just "x", which does not hinder the reading.
TEST(SoapReply, CommentOpenedByDashesAndGreaterThanIsReadWhole) {
  // "<!-->" opens a comment, it does not close one.
  EXPECT_EQ(ReadSoapResult("<s:Envelope xmlns:s=\"x\"><s:Body><PostXMLResponse><PostXMLResult><!--> </x> -->"
                           "<reply>1</reply></PostXMLResult></PostXMLResponse></s:Body></s:Envelope>",
                           "PostXML"),
            "<!--> </x> --><reply>1</reply>");
}

TEST(SoapReply, SelfClosedOrPrefixedResultElements) {
  EXPECT_EQ(ReadSoapResult(Soap11Reply("<PostXMLResult/>"), "PostXML"), "");
  // The result element is found by its name without the prefix, and its content still has its
  // empty elements opened.
  EXPECT_EQ(ReadSoapResult(Soap11Reply("<t:PostXMLResult xmlns:t=\"u\"><a/></t:PostXMLResult>"), "PostXML"), "<a></a>");
  const std::string soap12 =
      "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><CloseBatchResponse>"
      "<CloseBatchResult><reply><b>0</b></reply></CloseBatchResult></CloseBatchResponse></env:Body></env:Envelope>";
  EXPECT_EQ(ReadSoapResult(soap12, "CloseBatch"), "<reply><b>0</b></reply>");
}

// The two SOAP versions keep the message in different places: 1.1 in faultstring, 1.2 in the Text
// below Reason. The caller does not say which version it expects, and the fault codes do not enter
// the error.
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

// Two kinds of failure are kept apart. Well-formed XML without the wanted element, even an HTML
// page, gives an error that names the element; text that does not parse, the empty one included,
// gives the parser's own message after a fixed start.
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

// On the raw path the reply goes on as text unless it is a fault envelope: then the
// fault's text is raised, as the typed path raises it.
TEST(SoapReply, OnlyAFaultInTheBodyOfAnEnvelopeIsRaised) {
  const std::string soap11_fault =
      "<s:Fault><faultcode>s:Server</faultcode><faultstring>Gateway busy &amp; slow</faultstring></s:Fault>";
  const std::string soap12_fault =
      "<e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text xml:lang=\"en\">Try later"
      "</e:Text></e:Reason></e:Fault>";
  const std::string soap11 = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">";
  const std::string soap12 = "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\">";
  // A fault counts only as the first element in the Body of an Envelope: not in the Header, not
  // after another element, not inside a result and not on its own. Names are compared without
  // their prefix, so the bare Envelope, Body and Fault count too. The Body and Fault placed within
  // a header entry must not mislead the search.
  struct Case {
    std::string reply;
    const char* error;  // "" for none
  } cases[] = {
      {"<?xml version=\"1.0\"?>" + soap11 + "<s:Body>" + soap11_fault + "</s:Body></s:Envelope>",
       "Gateway busy & slow"},
      {soap12 + "<e:Header><h><e:Body/><Fault/></h></e:Header><e:Body>" + soap12_fault + "</e:Body></e:Envelope>",
       "Try later"},
      {"<!-- x --><Envelope><Body>\n  <Fault><faultstring>bare</faultstring></Fault></Body></Envelope>", "bare"},
      {Soap11Reply("<PostXMLResult>&lt;reply&gt;&lt;Fault/&gt;</PostXMLResult>"), ""},
      {Soap11Reply("<PostXMLResult><reply><Fault>1</Fault></reply></PostXMLResult>"), ""},
      {soap11 + "<s:Header><s:Fault/></s:Header><s:Body><r/></s:Body></s:Envelope>", ""},
      {soap11 + "<s:Body><r/><s:Fault><faultstring>second</faultstring></s:Fault></s:Body></s:Envelope>", ""},
      {soap11 + "<s:Body>" + soap11_fault, ""},  // not XML: handed on as text
      {"<Fault><faultstring>no envelope</faultstring></Fault>", ""},
      {soap11 + "<s:Body/></s:Envelope>", ""},
      {"Gateway busy", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // Stays empty when nothing is thrown, which matches the "" of the quiet cases. The envelope
    // that breaks off after its fault is one of them, whereas ReadSoapResult reports a reply that
    // does not parse as an error.
    std::string error;
    try {
      ThrowIfSoapFault(c.reply);
    } catch (const Error& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace kavron::services
