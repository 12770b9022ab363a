// The sandbox's WSDL of each service, read back: every operation of the port type with
// its request's fields and types, its result, its SOAP action on both bindings, the
// service's ports at the address given. The expected contract is written out here.
#include "sandbox/wsdl_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "build_constants.h"
#include "services/report_operations.h"
#include "services/transact_operations.h"

namespace kavron::sandbox {
namespace {

using ::testing::ElementsAreArray;

// One expected operation, from which ExpectDescribes derives the other names: PostXML gives
// PostXMLResponse, PostXMLResult, PostXMLSoapIn and PostXMLSoapOut.
struct Operation {
  std::string name;
  std::vector<std::string> fields;  // "name type"
  std::string result_type;          // of the result element
};

// The host comes from the build constants, so the expected namespaces follow the configured one;
// only the paths are fixed here.
const std::string kTransactNamespace = std::string("http://") + build::kNamespaceHost + "/TransGateway/Transact";
const std::string kReportsNamespace = std::string("http://") + build::kNamespaceHost + "/TransGateway/Reports";

// The order of operations and of their fields matters, as both are compared element by element.
// Letter case counts too: PostXML has password where CloseBatch has Password.
const std::vector<Operation> kTransact = {
    {"PostHTTP", {"postdata s:string"}, "s:string"},
    {"PostXML",
     {"clientid s:int", "siteid s:int", "priceid s:int", "password s:string", "ver s:string", "product s:string",
      "key s:string", "XMLData s:string"},
     "tns:PostXMLResult"},
    {"CloseBatch",
     {"UserName s:string", "Password s:string", "SiteID s:int", "BatchNumber s:string"},
     "tns:CloseBatchResult"},
};

// The uneven spellings and types are part of what is expected: Username in GetTransactionDetails
// but UserName elsewhere, and StartDate as s:dateTime in GetOpenAuths but s:string in
// GetBatchHistory. Making them uniform here would change the contract tested.
const std::vector<Operation> kReports = {
    {"GetTransactionDetails",
     {"Username s:string", "Password s:string", "GatewayID s:int"},
     "tns:GetTransactionDetailsResult"},
    {"GetOpenAuths",
     {"UserName s:string", "Password s:string", "SiteID s:int", "StartDate s:dateTime", "EndDate s:dateTime"},
     "tns:GetOpenAuthsResult"},
    {"GetOpenBatch", {"UserName s:string", "Password s:string", "SiteID s:int"}, "tns:GetOpenBatchResult"},
    {"GetBatchHistory",
     {"UserName s:string", "Password s:string", "SiteID s:int", "StartDate s:string", "EndDate s:string"},
     "tns:GetBatchHistoryResult"},
    {"GetClosedBatchTransactions",
     {"UserName s:string", "Password s:string", "SiteID s:int", "BatchID s:int"},
     "tns:GetClosedBatchTransactionsResult"},
    {"SearchTransactions",
     {"UserName s:string", "Password s:string", "RecordCountOnly s:boolean", "MaxRecords s:int", "StartDate s:string",
      "EndDate s:string", "SearchXML s:string"},
     "tns:SearchTransactionsResult"},
};

// The name attributes of parent's direct children called element, in document order. A null parent
// has no children and gives an empty list, so a missing port type shows up as a mismatch in the
// caller.
std::vector<std::string> Names(const pugi::xml_node& parent, const char* element) {
  std::vector<std::string> names;
  for (const pugi::xml_node child : parent.children(element)) names.emplace_back(child.attribute("name").value());
  return names;
}

// Parses wsdl_text and follows its references from port type to request, response, messages,
// bindings and ports, comparing each with operations. A lookup that finds nothing gives a null
// pugixml node, whose attributes read as empty text, so a missing element fails the comparison
// instead of crashing the test.
void ExpectDescribes(const std::string& wsdl_text, const std::string& namespace_uri, const std::string& service,
                     const std::string& port_type, const std::vector<Operation>& operations) {
  // The nodes below are handles into this document, which therefore has to live until the last
  // check.
  pugi::xml_document document;
  // A failed ASSERT returns from this function, which is why it returns void; the whole text is
  // printed, since no later check could say anything useful.
  ASSERT_TRUE(document.load_string(wsdl_text.c_str())) << wsdl_text;
  // pugixml does not resolve namespaces: the prefixes wsdl, s, soap and soap12 are matched as
  // plain text here and below, so the document has to use these very prefixes.
  const pugi::xml_node wsdl = document.child("wsdl:definitions");
  EXPECT_EQ(std::string(wsdl.attribute("targetNamespace").value()), namespace_uri);
  EXPECT_EQ(std::string(wsdl.attribute("xmlns:tns").value()), namespace_uri);
  const pugi::xml_node schema = wsdl.child("wsdl:types").child("s:schema");
  EXPECT_EQ(std::string(schema.attribute("targetNamespace").value()), namespace_uri);
  EXPECT_EQ(std::string(schema.attribute("elementFormDefault").value()), "qualified");

  std::vector<std::string> names;
  for (const Operation& operation : operations) names.push_back(operation.name);
  // Exact match in order: an operation the document has beyond the expected ones fails as well as
  // a missing one.
  EXPECT_THAT(Names(wsdl.find_child_by_attribute("wsdl:portType", "name", port_type.c_str()), "wsdl:operation"),
              ElementsAreArray(names));
  for (const Operation& operation : operations) {
    SCOPED_TRACE(operation.name);
    // The request element bears the operation's own name, and the response element that name with
    // Response added.
    const pugi::xml_node request = schema.find_child_by_attribute("s:element", "name", operation.name.c_str());
    std::vector<std::string> fields;
    for (const pugi::xml_node field : request.child("s:complexType").child("s:sequence").children("s:element")) {
      EXPECT_EQ(std::string(field.attribute("minOccurs").value()), "1");
      // Joined the way Operation lists them, for example "siteid s:int", so that one comparison
      // covers name, type and order.
      fields.push_back(std::string(field.attribute("name").value()) + " " + field.attribute("type").value());
    }
    EXPECT_THAT(fields, ElementsAreArray(operation.fields));
    const pugi::xml_node result =
        schema.find_child_by_attribute("s:element", "name", (operation.name + "Response").c_str())
            .child("s:complexType")
            .child("s:sequence")
            .child("s:element");
    EXPECT_EQ(std::string(result.attribute("name").value()), operation.name + "Result");
    EXPECT_EQ(std::string(result.attribute("type").value()), operation.result_type);
    // A plain string result, as PostHTTP has, needs no type of its own. The others refer to a
    // complex type in the schema, which must allow text between elements and accept any element
    // without validating it.
    if (operation.result_type != "s:string") {
      const pugi::xml_node type =
          schema.find_child_by_attribute("s:complexType", "name", (operation.name + "Result").c_str());
      EXPECT_EQ(std::string(type.attribute("mixed").value()), "true");
      EXPECT_EQ(std::string(type.child("s:sequence").child("s:any").attribute("processContents").value()), "skip");
    }
    // The messages tie the port type to the schema: the SoapIn part refers to the request element
    // and the SoapOut part to the response element, both through the tns prefix checked above.
    const pugi::xml_node in = wsdl.find_child_by_attribute("wsdl:message", "name", (operation.name + "SoapIn").c_str());
    EXPECT_EQ(std::string(in.child("wsdl:part").attribute("element").value()), "tns:" + operation.name);
    const pugi::xml_node out =
        wsdl.find_child_by_attribute("wsdl:message", "name", (operation.name + "SoapOut").c_str());
    EXPECT_EQ(std::string(out.child("wsdl:part").attribute("element").value()), "tns:" + operation.name + "Response");

    // The SOAP 1.1 and 1.2 bindings differ only in the prefix of their extension elements and in
    // their name, so the same checks serve both.
    for (const std::string prefix : {"soap", "soap12"}) {
      // For the port type transactSoap the bindings are transactSoap and transactSoap12; both
      // refer back to the one port type.
      const std::string binding_name = prefix == "soap" ? port_type : port_type + "12";
      const pugi::xml_node binding = wsdl.find_child_by_attribute("wsdl:binding", "name", binding_name.c_str());
      EXPECT_EQ(std::string(binding.attribute("type").value()), "tns:" + port_type);
      EXPECT_EQ(std::string(binding.child((prefix + ":binding").c_str()).attribute("transport").value()),
                "http://schemas.xmlsoap.org/soap/http");
      const pugi::xml_node bound = binding.find_child_by_attribute("wsdl:operation", "name", operation.name.c_str());
      const pugi::xml_node soap_operation = bound.child((prefix + ":operation").c_str());
      // The namespace, a slash and the operation's name: for PostXML it ends in
      // /TransGateway/Transact/PostXML.
      EXPECT_EQ(std::string(soap_operation.attribute("soapAction").value()), namespace_uri + "/" + operation.name);
      EXPECT_EQ(std::string(soap_operation.attribute("style").value()), "document");
      EXPECT_EQ(std::string(bound.child("wsdl:input").child((prefix + ":body").c_str()).attribute("use").value()),
                "literal");
      EXPECT_EQ(std::string(bound.child("wsdl:output").child((prefix + ":body").c_str()).attribute("use").value()),
                "literal");
    }
  }

  const pugi::xml_node ports = wsdl.child("wsdl:service");
  EXPECT_EQ(std::string(ports.attribute("name").value()), service);
  EXPECT_THAT(Names(ports, "wsdl:port"), ElementsAreArray({port_type, port_type + "12"}));
  // Taken by position: the SOAP 1.1 port has to be the very first child of the service and the 1.2
  // port the last, with no other element before or after them.
  EXPECT_EQ(std::string(ports.first_child().attribute("binding").value()), "tns:" + port_type);
  // The address holds an ampersand on purpose. The parser decodes entities, so one escaped once
  // reads back as the plain character, while one escaped twice would not match.
  EXPECT_EQ(std::string(ports.first_child().child("soap:address").attribute("location").value()),
            "https://gw.example:8443/x?a&b");
  EXPECT_EQ(std::string(ports.last_child().attribute("binding").value()), "tns:" + port_type + "12");
  EXPECT_EQ(std::string(ports.last_child().child("soap12:address").attribute("location").value()),
            "https://gw.example:8443/x?a&b");
}

TEST(WsdlDocument, DescribesTheTransactionService) {
  // The address passed in is the one ExpectDescribes compares with, so the two have to change
  // together.
  ExpectDescribes(
      WsdlDocument(services::kTransactService, services::kTransactOperations, "https://gw.example:8443/x?a&b"),
      kTransactNamespace, "transact", "transactSoap", kTransact);
}

TEST(WsdlDocument, DescribesTheReportsService) {
  ExpectDescribes(
      WsdlDocument(services::kReportsService, services::kReportsPortOperations, "https://gw.example:8443/x?a&b"),
      kReportsNamespace, "reports", "reportsSoap", kReports);
}

}  // namespace
}  // namespace kavron::sandbox
