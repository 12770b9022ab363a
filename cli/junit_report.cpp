/*
 * Builds a JUnit XML report as one string. JUnitXml counts the verdicts before it writes anything,
 * because the counts stand in the opening tags, and then writes the cases in the order given. The
 * texts of the cases and the suite's name are escaped by XmlText, attribute values by way of
 * Attribute, and ElementOf picks the child element for a case that did not pass.
 */
#include "cli/junit_report.h"

#include <cstdio>

#include "platform/utf8_text.h"

namespace kavron::cli {

namespace {

// text as XML character data, or as an attribute value (then line ends and TABs as
// character references, so that a reader keeps them).
std::string XmlText(std::string_view text, bool attribute) {
  std::string out;
  out.reserve(text.size());
  for (const char byte : text::AsUtf8(text)) {
    const auto c = static_cast<unsigned char>(byte);
    // These bytes belong to multi-byte UTF-8 characters, which never contain a markup character,
    // so they are copied as they are.
    if (c >= 0x80) {
      out += byte;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        // Attribute puts values in double quotes, so a bare one would end the value; in element
        // text it does no harm.
        out += attribute ? "&quot;" : "\"";
        break;
      case '\n':
        out += attribute ? "&#10;" : "\n";
        break;
      case '\r':
        out += attribute ? "&#13;" : "\r";
        break;
      case '\t':
        out += attribute ? "&#9;" : "\t";
        break;
      default:
        // LF, CR and TAB have their own cases above. XML 1.0 allows the other characters below
        // 0x20 not even as references, so 0x1b, for one, becomes a blank.
        out += c < 0x20 ? ' ' : static_cast<char>(c);
    }
  }
  return out;
}

// The leading blank lets attributes be strung together behind a tag name. Only the value is
// escaped, so name must be a valid XML name already.
std::string Attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + XmlText(value, true) + "\"";
}

// 1.5 gives "1.500". A text longer than the buffer is cut off, not written past its end.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// Gives nullptr for a passed case, which has no such element; callers must test for it before
// making a string of it.
const char* ElementOf(JUnitCase::Verdict verdict) {
  switch (verdict) {
    case JUnitCase::Verdict::kFailure:
      return "failure";
    case JUnitCase::Verdict::kError:
      return "error";
    case JUnitCase::Verdict::kSkipped:
      return "skipped";
    case JUnitCase::Verdict::kPassed:
      break;
  }
  return nullptr;
}

}  // namespace

std::string JUnitXml(std::string_view suite, const std::vector<JUnitCase>& cases, double seconds) {
  int failures = 0;
  int errors = 0;
  int skipped = 0;
  for (const JUnitCase& c : cases) {
    failures += c.verdict == JUnitCase::Verdict::kFailure ? 1 : 0;
    errors += c.verdict == JUnitCase::Verdict::kError ? 1 : 0;
    skipped += c.verdict == JUnitCase::Verdict::kSkipped ? 1 : 0;
  }
  // Both opening tags carry these same counts, as there is one suite. Passed cases show in tests
  // alone: five cases with one failure and one skip give tests 5, failures 1, errors 0, skipped 1.
  // The time is the caller's seconds, not the sum of the cases'.
  const std::string counts = Attribute("tests", std::to_string(cases.size())) +
                             Attribute("failures", std::to_string(failures)) +
                             Attribute("errors", std::to_string(errors)) +
                             Attribute("skipped", std::to_string(skipped)) + Attribute("time", Seconds(seconds));
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + counts + ">\n";
  xml += "  <testsuite" + Attribute("name", suite) + counts + ">\n";
  for (const JUnitCase& c : cases) {
    xml += "    <testcase" + Attribute("classname", suite) + Attribute("name", c.name) +
           Attribute("time", Seconds(c.seconds));
    const char* element = ElementOf(c.verdict);
    // Only a passed case without output has nothing to hold, so its tag closes itself.
    if (element == nullptr && c.output.empty()) {
      xml += "/>\n";
      continue;
    }
    xml += ">\n";
    if (element != nullptr) {
      xml += "      <" + std::string(element) + Attribute("type", c.type) + Attribute("message", c.message);
      // Without a detail the element closes itself, and the message attribute alone tells what
      // happened.
      xml += c.detail.empty() ? "/>\n" : ">" + XmlText(c.detail, false) + "</" + element + ">\n";
    }
    // Output is written whatever the verdict, after the verdict's element if there is one.
    if (!c.output.empty()) xml += "      <system-out>" + XmlText(c.output, false) + "</system-out>\n";
    xml += "    </testcase>\n";
  }
  xml += "  </testsuite>\n</testsuites>\n";
  return xml;
}

}  // namespace kavron::cli
