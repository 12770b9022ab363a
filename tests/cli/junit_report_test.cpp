// The JUnit report of a batch run: its exact form, and texts that XML must escape
// read back as they were.
#include "cli/junit_report.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace kavron::cli {
namespace {

using Verdict = JUnitCase::Verdict;

JUnitCase MakeCase(std::string name, Verdict verdict, std::string type, std::string message, std::string detail,
                   std::string output, double seconds) {
  return {.name = std::move(name),
          .verdict = verdict,
          .type = std::move(type),
          .message = std::move(message),
          .detail = std::move(detail),
          .output = std::move(output),
          .seconds = seconds};
}

TEST(JUnitXml, OneSuiteItsCountsAndItsCases) {
  const JUnitCase passed = MakeCase("line 1", Verdict::kPassed, "", "", "", "result=Approved\n", 0.0125);
  const JUnitCase declined = MakeCase("line 2", Verdict::kFailure, "declined", "Declined 05 Do Not Honor", "", "", 0);
  const JUnitCase skipped =
      MakeCase("line 3", Verdict::kSkipped, "not sent", "The run ended before this record", "", "", 0);
  const JUnitCase bare = MakeCase("line 4", Verdict::kPassed, "", "", "", "", 0);
  EXPECT_EQ(JUnitXml("b.ccdata", {passed, declined, skipped, bare}, 1.5),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<testsuites tests=\"4\" failures=\"1\" errors=\"0\" skipped=\"1\" time=\"1.500\">\n"
            "  <testsuite name=\"b.ccdata\" tests=\"4\" failures=\"1\" errors=\"0\" skipped=\"1\" time=\"1.500\">\n"
            "    <testcase classname=\"b.ccdata\" name=\"line 1\" time=\"0.013\">\n"
            "      <system-out>result=Approved\n</system-out>\n"
            "    </testcase>\n"
            "    <testcase classname=\"b.ccdata\" name=\"line 2\" time=\"0.000\">\n"
            "      <failure type=\"declined\" message=\"Declined 05 Do Not Honor\"/>\n"
            "    </testcase>\n"
            "    <testcase classname=\"b.ccdata\" name=\"line 3\" time=\"0.000\">\n"
            "      <skipped type=\"not sent\" message=\"The run ended before this record\"/>\n"
            "    </testcase>\n"
            "    <testcase classname=\"b.ccdata\" name=\"line 4\" time=\"0.000\"/>\n"
            "  </testsuite>\n"
            "</testsuites>\n");
}

// Replies are 8-bit text and may hold anything: what reaches the report must read back
// (line ends unchanged: the reader is told to keep them).
TEST(JUnitXml, TextsReadBackAsTheyWere) {
  struct Case {
    std::string text;
    std::string read_back;  // as an attribute and as character data
  };
  const std::vector<Case> cases = {
      {"a<b>&\"c'", "a<b>&\"c'"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 stays
      {"caf\xe9", "caf\xc3\xa9"},      // a Latin-1 byte becomes its character
      {std::string("a\x01"
                   "b\x1f",
                   4),
       "a b "},                                    // no XML character: a blank
      {"two\r\nlines\tand", "two\r\nlines\tand"},  // kept in attributes as well
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const JUnitCase one = MakeCase(c.text, Verdict::kError, "failed", c.text, c.text, c.text, 0);
    const std::string xml = JUnitXml(c.text, {one}, 0);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_eol)) << xml;
    const pugi::xml_node testcase = document.child("testsuites").child("testsuite").child("testcase");
    EXPECT_EQ(std::string(testcase.attribute("name").value()), c.read_back);
    EXPECT_EQ(std::string(testcase.attribute("classname").value()), c.read_back);
    EXPECT_EQ(std::string(testcase.child("error").attribute("message").value()), c.read_back);
    EXPECT_EQ(std::string(testcase.child("error").text().get()), c.read_back);
    EXPECT_EQ(std::string(testcase.child("system-out").text().get()), c.read_back);
  }
}

}  // namespace
}  // namespace kavron::cli
