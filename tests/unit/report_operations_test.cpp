// The reports service's operation records as both paths send them: the templates, the
// fields in wire order, the actions, and the values each path writes.
#include "services/report_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "build_constants.h"
#include "platform/error.h"
#include "platform/text.h"
#include "services/soap_contract.h"
#include "services/soap_operation.h"

namespace kavron::services {
namespace {

using ::testing::ElementsAreArray;

// Pins the six report operation records and what both sending paths make of them. The envelopes,
// records and actions are parallel arrays read by one index, so their order is part of the
// contract. On the raw path FilledEnvelope puts values into a record's template; on the typed path
// TypedFields checks them against the field types and SerializeSoapRequest writes the XML. Both
// take values by position, so the field order checked here decides which element a value lands in.
// Expected texts are spelled out rather than built from the records, so a changed record shows up
// as a difference.
constexpr std::string_view kSoap11Head =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope"
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
constexpr std::string_view kSoap11Tail = "</soap:Body></soap:Envelope>";
// SOAP 1.2 differs in the envelope's namespace as well as its prefix; only the search template,
// index 5, uses this pair.
constexpr std::string_view kSoap12Head =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope"
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>";
constexpr std::string_view kSoap12Tail = "</soap12:Body></soap12:Envelope>";
// The reports namespace of this build: its namespace host and the service's path.
const std::string kNamespace = std::string("http://") + build::kNamespaceHost + "/TransGateway/Reports";

// The body must bring its own operation element, opened and closed; only the envelope is added
// here.
std::string Soap11(const std::string& body) { return std::string(kSoap11Head) + body + std::string(kSoap11Tail); }

// Copies the element names into owned strings, keeping the record's order, so a mismatch in
// sequence fails as well as a missing name.
std::vector<std::string> Names(const SoapOperation& operation) {
  std::vector<std::string> names;
  for (const SoapOperationField& field : operation.fields) names.emplace_back(field.element);
  return names;
}

// --- Records, templates and actions

TEST(ReportOperations, TemplatesByReportIndex) {
  // Ends with the bracket that closes the start tag, so the fields can follow directly. Being a
  // default namespace, it also covers the unprefixed field elements inside.
  const std::string ns = "xmlns=\"" + kNamespace + "\">";
  // Entries stand in report index order. GetTransactionDetails spells its first field "Username"
  // where the others have "UserName"; XML names are case-sensitive, so that difference must stay.
  const std::string expected[] = {
      Soap11("<GetOpenBatch " + ns +
             "<UserName>|USER</UserName><Password>|PASS</Password><SiteID>|SITE</SiteID></GetOpenBatch>"),
      Soap11("<GetBatchHistory " + ns +
             "<UserName>|USER</UserName><Password>|PASS</Password><SiteID>|SITE</SiteID>"
             "<StartDate>|STARTDATE</StartDate><EndDate>|ENDDATE</EndDate></GetBatchHistory>"),
      Soap11("<GetClosedBatchTransactions " + ns +
             "<UserName>|USER</UserName><Password>|PASS</Password><SiteID>|SITE</SiteID>"
             "<BatchID>|BATCHID</BatchID></GetClosedBatchTransactions>"),
      Soap11("<GetOpenAuths " + ns +
             "<UserName>|USER</UserName><Password>|PASS</Password><SiteID>|SITE</SiteID>"
             "<StartDate>|STARTDATE</StartDate><EndDate>|ENDDATE</EndDate></GetOpenAuths>"),
      Soap11("<GetTransactionDetails " + ns +
             "<Username>|USER</Username><Password>|PASS</Password><GatewayID>|GATEWAYID</GatewayID>"
             "</GetTransactionDetails>"),
      std::string(kSoap12Head) + "<SearchTransactions " + ns +
          "<UserName>|USER</UserName><Password>|PASS</Password><RecordCountOnly>|RECCOUNT</RecordCountOnly>"
          "<MaxRecords>|MAXREC</MaxRecords><StartDate>|STARTDATE</StartDate><EndDate>|ENDDATE</EndDate>"
          "<SearchXML>|SEARCHXMLDATA</SearchXML></SearchTransactions>" +
          std::string(kSoap12Tail),
  };
  // The bound is the size of ReportEnvelopes, so a new report needs its entry in the expected
  // array too, or the index runs past its end.
  for (std::size_t i = 0; i < ReportEnvelopes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ReportEnvelopes[i], expected[i]);
    EXPECT_EQ(kReportOperations[i]->envelope, ReportEnvelopes[i]);
    // The version has to agree with the head the template opens with: index 5 is the one built on
    // the 1.2 head above.
    EXPECT_EQ(kReportOperations[i]->envelope_version, i == 5 ? SoapVersion::k12 : SoapVersion::k11);
  }
}

TEST(ReportOperations, NamesFieldsAndActionsInReportOrder) {
  struct Expected {
    std::string_view name;
    std::vector<std::string> fields;
  };
  const Expected expected[] = {
      {"GetOpenBatch", {"UserName", "Password", "SiteID"}},
      {"GetBatchHistory", {"UserName", "Password", "SiteID", "StartDate", "EndDate"}},
      {"GetClosedBatchTransactions", {"UserName", "Password", "SiteID", "BatchID"}},
      {"GetOpenAuths", {"UserName", "Password", "SiteID", "StartDate", "EndDate"}},
      {"GetTransactionDetails", {"Username", "Password", "GatewayID"}},
      {"SearchTransactions",
       {"UserName", "Password", "RecordCountOnly", "MaxRecords", "StartDate", "EndDate", "SearchXML"}},
  };
  // As with the templates, the expected array must grow together with kReportOperations, since
  // only the latter bounds the loop.
  for (std::size_t i = 0; i < kReportOperations.size(); ++i) {
    const SoapOperation& operation = *kReportOperations[i];
    SCOPED_TRACE(operation.name);
    EXPECT_EQ(operation.name, expected[i].name);
    EXPECT_THAT(Names(operation), ElementsAreArray(expected[i].fields));
    // The action is the namespace, a slash and the operation name, without quotation marks: for
    // index 0 it ends in "/TransGateway/Reports/GetOpenBatch".
    EXPECT_EQ(operation.action, kNamespace + "/" + std::string(expected[i].name));
    EXPECT_EQ(ReportActions[i], operation.action);
    // Compares addresses: the records must share the one service object, and an equal copy would
    // fail.
    EXPECT_EQ(operation.service, &kReportsService);
  }
  EXPECT_EQ(kReportsService.built_in_address, std::string(build::kMainHttpsOrigin) + "/wswebservices/reports.asmx");
}

// Each placeholder is its field's whole text, once: plain replacement fills exactly it.
TEST(ReportOperations, EveryPlaceholderIsItsFieldsWholeTextOnce) {
  for (const SoapOperation* operation : kReportOperations) {
    SCOPED_TRACE(operation->name);
    for (const SoapOperationField& field : operation->fields) {
      SCOPED_TRACE(field.element);
      const std::string element = "<" + std::string(field.element) + ">" + std::string(field.placeholder) + "</" +
                                  std::string(field.element) + ">";
      EXPECT_NE(operation->envelope.find(element), std::string_view::npos);
      // Removing every occurrence must shorten the template by exactly one placeholder. "|USER"
      // has 5 characters, so one occurrence takes away 5 and a second would make it 10. A
      // placeholder that also began another one would be caught the same way.
      EXPECT_EQ(text::ReplaceAll(operation->envelope, field.placeholder, "").size(),
                operation->envelope.size() - field.placeholder.size());
    }
  }
}

TEST(ReportOperations, TypesOfTheRecordsFields) {
  using enum FieldType;
  // Collects the types in field order, so each list below lines up with the names checked earlier.
  auto types = [](const SoapOperation& operation) {
    std::vector<FieldType> out;
    for (const SoapOperationField& field : operation.fields) out.push_back(field.type);
    return out;
  };
  EXPECT_THAT(types(kGetOpenBatch), ElementsAreArray({kText, kText, kInt32}));
  EXPECT_THAT(types(kGetBatchHistory), ElementsAreArray({kText, kText, kInt32, kText, kText}));
  EXPECT_THAT(types(kGetClosedBatchTransactions), ElementsAreArray({kText, kText, kInt32, kInt32}));
  // The dates here are kDateTime, while batch history and search declare theirs as kText; the same
  // two element names therefore carry different formats depending on the report.
  EXPECT_THAT(types(kGetOpenAuths), ElementsAreArray({kText, kText, kInt32, kDateTime, kDateTime}));
  EXPECT_THAT(types(kGetTransactionDetails), ElementsAreArray({kText, kText, kInt32}));
  EXPECT_THAT(types(kSearchTransactions), ElementsAreArray({kText, kText, kBoolean, kInt32, kText, kText, kDocument}));
}

// --- Raw path

// A password holding "&" or "<" keeps the envelope well-formed and reaches the gateway
// as typed; an integer field goes as it stands, escaped the same way.
TEST(ReportOperations, RawValuesAreEscapedForXml) {
  // "site<7" stands in an integer field on purpose: the raw path escapes it and does not check
  // that it is a number.
  const std::string values[] = {"10&32", "p<w&d>", "site<7"};
  const std::string envelope = FilledEnvelope(kGetOpenBatch, values);
  // Each character is escaped once. Replacing "&" after "<" would turn the "&lt;" just written
  // into "&amp;lt;".
  EXPECT_EQ(envelope, Soap11("<GetOpenBatch xmlns=\"" + kNamespace +
                             "\"><UserName>10&amp;32</UserName><Password>p&lt;w&amp;d&gt;</Password>"
                             "<SiteID>site&lt;7</SiteID></GetOpenBatch>"));
  pugi::xml_document parsed;
  // An assertion that ends the test, because looking up the password means nothing when the
  // envelope did not parse.
  ASSERT_TRUE(parsed.load_string(envelope.c_str()));
  // pugixml does not resolve namespaces, so the path has to name the elements with their literal
  // "soap:" prefix.
  EXPECT_STREQ(parsed.first_element_by_path("soap:Envelope/soap:Body/GetOpenBatch/Password").text().get(), "p<w&d>");
}

// The search document's brackets go escaped, its "&amp;" as it is; the flag and the
// limit as they stand.
TEST(ReportOperations, RawSearchEscapesTheDocumentsBrackets) {
  const std::string values[] = {
      "1032", "pw", "false", "x7", "2031-03-15", "2031-03-16", "<search><firstname>A&amp;B</firstname></search>"};
  // Unlike a password, the document does not get its "&" escaped again. A receiver that parses the
  // envelope therefore reads "A&B" as the name, where the typed path below delivers "A&amp;B".
  const std::string envelope = FilledEnvelope(kSearchTransactions, values);
  EXPECT_THAT(envelope, ::testing::HasSubstr("<RecordCountOnly>false</RecordCountOnly><MaxRecords>x7</MaxRecords>"
                                             "<StartDate>2031-03-15</StartDate><EndDate>2031-03-16</EndDate>"
                                             "<SearchXML>&lt;search&gt;&lt;firstname&gt;A&amp;B&lt;/firstname&gt;"
                                             "&lt;/search&gt;</SearchXML>"));
}

// --- Typed path

TEST(ReportOperations, TypedSearchSendsTheDocumentAsText) {
  // The document mixes brackets already written as entities with plain ones. Both kinds must come
  // out escaped exactly once, while its "&amp;" is escaped a second time and becomes "&amp;amp;".
  const std::string values[] = {
      "1032", "pw", "true", "25", "2031-03-15", "2031-03-16", "&lt;search&gt;<firstname>A&amp;B</firstname></search>"};
  const std::vector<SoapField> fields = TypedFields(kSearchTransactions, values);
  // The typed path writes a SOAP 1.1 envelope even for search, whose raw template is 1.2. The
  // namespace is bound to the NS1 prefix, so the unprefixed fields are in no namespace here.
  EXPECT_EQ(SerializeSoapRequest(kSearchTransactions, fields),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" +
                std::string(kSoap11EnvelopeNamespace) + "\"><SOAP-ENV:Body><NS1:SearchTransactions xmlns:NS1=\"" +
                kNamespace +
                "\"><UserName>1032</UserName><Password>pw</Password><RecordCountOnly>true</RecordCountOnly>"
                "<MaxRecords>25</MaxRecords><StartDate>2031-03-15</StartDate><EndDate>2031-03-16</EndDate>"
                "<SearchXML>&lt;search&gt;&lt;firstname&gt;A&amp;amp;B&lt;/firstname&gt;&lt;/search&gt;</SearchXML>"
                "</NS1:SearchTransactions></SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

// Site id, batch id, gateway id and max records must be whole numbers on the typed path;
// an empty one too. The first that is not stops the call.
TEST(ReportOperations, TypedIntegerFieldsThatAreNoNumbers) {
  struct Case {
    const SoapOperation* operation;
    std::vector<std::string> values;
    std::string message;
  };
  // The third case has two bad values, and its message names 'x': fields are checked in record
  // order and the first failure wins.
  const Case cases[] = {
      {&kGetOpenBatch, {"1032", "pw", "abc"}, "'abc' is not a valid integer value"},
      {&kGetClosedBatchTransactions, {"1032", "pw", "228226448", ""}, "'' is not a valid integer value"},
      {&kGetClosedBatchTransactions, {"1032", "pw", "x", "y"}, "'x' is not a valid integer value"},
      {&kGetTransactionDetails, {"1032", "pw", "1.5"}, "'1.5' is not a valid integer value"},
      {&kSearchTransactions, {"1032", "pw", "false", "ten", "", "", ""}, "'ten' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      TypedFields(*c.operation, c.values);
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  const std::string values[] = {"1032", "pw", " 0042"};
  // The number is written anew rather than passed through: " 0042" loses its leading blank and
  // zeros and is sent as "42". Index 2 is SiteID.
  EXPECT_EQ(TypedFields(kGetOpenBatch, values).at(2).value, "42");
}

}  // namespace
}  // namespace kavron::services
