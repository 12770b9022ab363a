/*
 * Checks the SOAP envelopes sent to the gateway, both those filled from a text template and the
 * one serialized from a typed record. Exact comparisons pin the element order and the layout of
 * the templates, while the other tests parse the envelope with pugixml and compare the text a
 * receiver would read. On the raw path a request document goes through ConvertForRawPath before
 * FillPostXmlEnvelope places it; on the typed path it goes through ConvertForTypedPath into a
 * PostXML record, which SerializeSoapRequest then writes. Both paths have to deliver the same text
 * in XMLData.
 */
#include "app/logic/raw_envelopes.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "app/logic/request_document.h"
#include "services/soap_serializer.h"
#include "services/transact_contract.h"
#include "services/transact_fields.h"

namespace kavron {
namespace {

// Baseline settings without markup characters, so they appear unchanged in an envelope. The values
// all differ, which makes two swapped fields show up in the exact comparison. Tests change fields
// in their own copy.
ConnectionSettings Retail() {
  ConnectionSettings s;
  s.client_id = "1032";
  s.site_id = "228226448";
  s.price_id = "74";
  s.password = "secret";
  s.version = "V1.0";
  s.product = "KAVRON_DEMO_CPP";
  s.key = "K3Y";
  return s;
}

// The text of the element the path names in a document that must be well-formed.
std::string TextAt(const std::string& xml, const char* path) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
  // EXPECT is used because ASSERT needs a function returning void. After a failed parse the code
  // goes on, and a path that finds nothing yields an empty string.
  EXPECT_TRUE(parsed) << parsed.description() << " in " << xml;
  // The returned string copies the text before doc, which owns it, is destroyed.
  return doc.first_element_by_path(path).text().get();
}

TEST(RawEnvelopes, PostXmlFilledInPlaceholderOrder) {
  // The request is passed already escaped and must come out unchanged: a second escaping would
  // turn "&lt;" into "&amp;lt;".
  const std::string envelope = FillPostXmlEnvelope(Retail(), "&lt;request&gt;&lt;/request&gt;");
  EXPECT_EQ(envelope,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
            " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
            " xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
            "<PostXML xmlns=\"" +
                std::string(services::kTransactNamespace) +
                "\">"
                "<clientid>1032</clientid><siteid>228226448</siteid><priceid>74</priceid>"
                "<password>secret</password><ver>V1.0</ver><product>KAVRON_DEMO_CPP</product><key>K3Y</key>"
                "<XMLData>&lt;request&gt;&lt;/request&gt;</XMLData></PostXML></soap12:Body></soap12:Envelope>");
}

// The placeholders are filled one after the other over the whole text, so a value that
// holds a later placeholder is filled too; kept as the gateway's clients have it.
TEST(RawEnvelopes, LaterPlaceholderInsideAnEarlierValueIsFilledToo) {
  ConnectionSettings s = Retail();
  s.client_id = "A|KEY";
  // The client id goes in first as "A|KEY"; filling the key later replaces "|KEY" there as well,
  // which gives "A" + "K3Y".
  EXPECT_EQ(TextAt(FillPostXmlEnvelope(s, ""), "soap12:Envelope/soap12:Body/PostXML/clientid"), "AK3Y");
}

TEST(RawEnvelopes, CredentialsAreEscapedSoTheEnvelopeStaysWellFormed) {
  ConnectionSettings s = Retail();
  s.client_id = "10&32";
  s.site_id = "<228>";
  s.price_id = "7&4";
  s.password = "p&ss<word>";
  s.version = "V<1>";
  s.product = "A&B";
  s.key = "k&<";
  // The settings go in raw and are escaped during filling, whereas the request has to be converted
  // by the caller first.
  const std::string envelope = FillPostXmlEnvelope(s, ConvertForRawPath("<request><a>R&D</a></request>"));
  const struct {
    const char* element;
    const char* text;
  } expected[] = {
      {"clientid", "10&32"}, {"siteid", "<228>"}, {"priceid", "7&4"}, {"password", "p&ss<word>"},
      {"ver", "V<1>"},       {"product", "A&B"},  {"key", "k&<"},     {"XMLData", "<request><a>R&D</a></request>"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.element);
    // Parsing undoes exactly one level of escaping. An unescaped "10&32" would break the document,
    // and one escaped twice would read back as "10&amp;32".
    EXPECT_EQ(TextAt(envelope, ("soap12:Envelope/soap12:Body/PostXML/" + std::string(e.element)).c_str()), e.text);
  }
}

TEST(RawEnvelopes, CloseBatchFilledAndEscaped) {
  // An empty batch number still produces its element, with nothing in it.
  EXPECT_EQ(FillCloseBatchEnvelope("1032", "secret", "228226448", ""),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
            " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
            " xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
            "<CloseBatch xmlns=\"" +
                std::string(services::kTransactNamespace) +
                "\">"
                "<UserName>1032</UserName><Password>secret</Password><SiteID>228226448</SiteID>"
                "<BatchNumber></BatchNumber></CloseBatch></soap12:Body></soap12:Envelope>");

  const std::string envelope = FillCloseBatchEnvelope("u&<", "p&ss<word>", "2&2", "");
  EXPECT_EQ(TextAt(envelope, "soap12:Envelope/soap12:Body/CloseBatch/UserName"), "u&<");
  EXPECT_EQ(TextAt(envelope, "soap12:Envelope/soap12:Body/CloseBatch/Password"), "p&ss<word>");
  EXPECT_EQ(TextAt(envelope, "soap12:Envelope/soap12:Body/CloseBatch/SiteID"), "2&2");
}

// A value holding "&lt;" reaches the gateway as "<" on both paths: the document the
// gateway reads out of XMLData holds "<" where the value held "&lt;".
TEST(RawEnvelopes, EscapedLessThanInAValueReachesTheGatewayAsLessThan) {
  TransactionInputs in;
  in.transaction_type = "Sale";
  in.first_name = "a&lt;b";
  const std::string document = BuildRequestDocument(in);
  // This fragment is not well-formed XML, since it has a bare "<" inside the value, so the tests
  // below search for it as text instead of parsing it.
  const std::string expected_fragment = "<first_name>a<b</first_name>";

  const std::string raw =
      TextAt(FillPostXmlEnvelope(Retail(), ConvertForRawPath(document)), "soap12:Envelope/soap12:Body/PostXML/XMLData");
  EXPECT_NE(raw.find(expected_fragment), std::string::npos) << raw;

  services::PostXML record;
  // Conversion and serialization together must leave one level of escaping around the document, so
  // that reading XMLData once gives it back.
  record.XMLData = ConvertForTypedPath(document);
  const std::string typed_envelope =
      services::SerializeSoapRequest(services::kTransactNamespace, "PostXML", services::SoapFields(record));
  // pugixml treats a namespace prefix as part of the element name, so the path spells out the
  // prefixes of the typed envelope, which differ from those of the raw one.
  const std::string typed = TextAt(typed_envelope, "SOAP-ENV:Envelope/SOAP-ENV:Body/NS1:PostXML/XMLData");
  EXPECT_NE(typed.find(expected_fragment), std::string::npos) << typed;
}

}  // namespace
}  // namespace kavron
