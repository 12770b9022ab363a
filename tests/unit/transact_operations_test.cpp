// The transaction service's operation records as both paths send them: the raw path's
// envelopes filled from the connection settings, the typed path's fields converted.
#include "services/transact_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

#include "core/request_document.h"
#include "core/transact_calls.h"
#include "platform/error.h"
#include "platform/text.h"
#include "services/soap_operation.h"
#include "tests/support/transact_wire.h"

namespace kavron {
namespace {

using services::kCloseBatch;
using services::kPostXML;
using testing::TestConnectionSettings;  // the Retail identifiers, "test-password", "1.0", "KAVRON_TEST", "test-key"

std::string RawPostXML(const ConnectionSettings& s, std::string_view document) {
  return services::FilledEnvelope(kPostXML, PostXMLValues(s, document));
}

// The text of the element the path names in a document that must be well-formed.
std::string TextAt(const std::string& xml, const char* path) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
  EXPECT_TRUE(parsed) << parsed.description() << " in " << xml;
  return doc.first_element_by_path(path).text().get();
}

// The envelope template with each field's placeholder replaced by the given text.
std::string Template(const services::SoapOperation& operation, std::initializer_list<const char*> texts) {
  std::string envelope(operation.envelope);
  auto text = texts.begin();
  for (const services::SoapOperationField& field : operation.fields) {
    envelope = text::ReplaceAll(envelope, field.placeholder, *text++);
  }
  return envelope;
}

// --- Records and templates

// Each field's placeholder is its element's whole text, once, in field order: filling
// by plain replacement then fills exactly that element.
TEST(TransactOperations, EveryPlaceholderIsItsFieldsWholeTextInFieldOrder) {
  for (const services::SoapOperation* operation : {&kPostXML, &kCloseBatch}) {
    SCOPED_TRACE(operation->name);
    std::size_t at = 0;
    for (const services::SoapOperationField& field : operation->fields) {
      SCOPED_TRACE(field.element);
      const std::string element = "<" + std::string(field.element) + ">" + std::string(field.placeholder) + "</" +
                                  std::string(field.element) + ">";
      const std::size_t found = operation->envelope.find(element);
      ASSERT_NE(found, std::string_view::npos);
      EXPECT_GT(found, at);
      at = found;
      EXPECT_EQ(text::ReplaceAll(operation->envelope, field.placeholder, "").size(),
                operation->envelope.size() - field.placeholder.size());
    }
  }
}

TEST(TransactOperations, BothAreSoap12EnvelopesOfTheTransactionService) {
  for (const services::SoapOperation* operation : {&kPostXML, &kCloseBatch}) {
    SCOPED_TRACE(operation->name);
    EXPECT_EQ(operation->envelope_version, services::SoapVersion::k12);
    EXPECT_THAT(std::string(operation->envelope),
                ::testing::HasSubstr("xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"));
    EXPECT_EQ(operation->service, &services::kTransactService);
    EXPECT_EQ(operation->action, std::string(services::kTransactNamespace) + "/" + std::string(operation->name));
  }
  EXPECT_EQ(kPostXML.name, "PostXML");
  EXPECT_EQ(kCloseBatch.name, "CloseBatch");
}

// --- Raw path

TEST(TransactOperations, RawPostXmlFilledFromTheSettingsAndTheConvertedDocument) {
  EXPECT_EQ(RawPostXML(TestConnectionSettings(), "<request></request>"),
            Template(kPostXML, {"1032", "228226448", "74", "test-password", "1.0", "KAVRON_TEST", "test-key",
                                "&lt;request&gt;&lt;/request&gt;"}));
}

// The placeholders are filled one after the other over the whole text, so a value that
// holds a later placeholder is filled too; kept as the gateway's clients have it.
TEST(TransactOperations, LaterPlaceholderInsideAnEarlierValueIsFilledToo) {
  ConnectionSettings s = TestConnectionSettings();
  s.client_id = "A|KEY";
  EXPECT_EQ(TextAt(RawPostXML(s, ""), "soap12:Envelope/soap12:Body/PostXML/clientid"), "Atest-key");
}

TEST(TransactOperations, RawCredentialsAreEscapedSoTheEnvelopeStaysWellFormed) {
  ConnectionSettings s = TestConnectionSettings();
  s.client_id = "10&32";
  s.site_id = "<228>";
  s.price_id = "7&4";
  s.password = "p&ss<word>";
  s.version = "V<1>";
  s.product = "A&B";
  s.key = "k&<";
  const std::string envelope = RawPostXML(s, "<request><a>R&D</a></request>");
  const struct {
    const char* element;
    const char* text;
  } expected[] = {
      {"clientid", "10&32"}, {"siteid", "<228>"}, {"priceid", "7&4"}, {"password", "p&ss<word>"},
      {"ver", "V<1>"},       {"product", "A&B"},  {"key", "k&<"},     {"XMLData", "<request><a>R&D</a></request>"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.element);
    EXPECT_EQ(TextAt(envelope, ("soap12:Envelope/soap12:Body/PostXML/" + std::string(e.element)).c_str()), e.text);
  }
}

TEST(TransactOperations, RawCloseBatchFillsUserNameFromClientIdAndEscapes) {
  EXPECT_EQ(services::FilledEnvelope(kCloseBatch, CloseBatchValues(TestConnectionSettings(), "")),
            Template(kCloseBatch, {"1032", "test-password", "228226448", ""}));

  ConnectionSettings s = TestConnectionSettings();
  s.client_id = "u&<";
  s.password = "p&ss<word>";
  s.site_id = "2&2";
  const std::string envelope = services::FilledEnvelope(kCloseBatch, CloseBatchValues(s, ""));
  EXPECT_EQ(TextAt(envelope, "soap12:Envelope/soap12:Body/CloseBatch/UserName"), "u&<");
  EXPECT_EQ(TextAt(envelope, "soap12:Envelope/soap12:Body/CloseBatch/Password"), "p&ss<word>");
  EXPECT_EQ(TextAt(envelope, "soap12:Envelope/soap12:Body/CloseBatch/SiteID"), "2&2");
}

// --- Typed path

TEST(TransactOperations, TypedIdentifiersAreConvertedInFieldOrder) {
  const struct {
    const char* client;
    const char* site;
    const char* price;
    const char* error;
  } cases[] = {
      {"abc", "x", "y", "'abc' is not a valid integer value"},
      {"1032", "22822 6448", "y", "'22822 6448' is not a valid integer value"},
      {"1032", "228226448", "7.4", "'7.4' is not a valid integer value"},
      {"1032", "228226448", "", "'' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    ConnectionSettings s = TestConnectionSettings();
    s.client_id = c.client;
    s.site_id = c.site;
    s.price_id = c.price;
    try {
      services::TypedFields(kPostXML, PostXMLValues(s, "<request/>"));
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  ConnectionSettings s = TestConnectionSettings();
  s.site_id = "0228226448";  // written back in decimal: the leading zero is lost
  EXPECT_EQ(services::TypedFields(kPostXML, PostXMLValues(s, "")).at(1).value, "228226448");
}

// A value holding "&lt;" reaches the gateway as "<" on both paths: the document the
// gateway reads out of XMLData holds "<" where the value held "&lt;".
TEST(TransactOperations, EscapedLessThanInAValueReachesTheGatewayAsLessThan) {
  TransactionInputs in;
  in.transaction_type = "Sale";
  in.first_name = "a&lt;b";
  const std::string document = BuildRequestDocument(in);
  const std::string expected_fragment = "<first_name>a<b</first_name>";

  const std::string raw =
      TextAt(RawPostXML(TestConnectionSettings(), document), "soap12:Envelope/soap12:Body/PostXML/XMLData");
  EXPECT_NE(raw.find(expected_fragment), std::string::npos) << raw;

  const std::string typed_envelope = services::SerializeSoapRequest(
      kPostXML, services::TypedFields(kPostXML, PostXMLValues(TestConnectionSettings(), document)));
  const std::string typed = TextAt(typed_envelope, "SOAP-ENV:Envelope/SOAP-ENV:Body/NS1:PostXML/XMLData");
  EXPECT_NE(typed.find(expected_fragment), std::string::npos) << typed;
}

TEST(TransactOperations, ValuesThatDoNotMatchTheFieldsAreAProgrammingError) {
  const std::string three[] = {"a", "b", "c"};
  EXPECT_THROW(services::TypedFields(kCloseBatch, three), std::logic_error);
  EXPECT_THROW(services::FilledEnvelope(kCloseBatch, three), std::logic_error);
}

}  // namespace
}  // namespace kavron
