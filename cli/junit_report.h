#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavron::cli {

// One test case of a JUnit report.
struct JUnitCase {
  enum class Verdict { kPassed, kFailure, kError, kSkipped };

  std::string name;
  Verdict verdict = Verdict::kPassed;
  std::string type;     // of the failure, error or skip: what kind it is
  std::string message;  // its one-line summary; the whole text goes into the element
  std::string detail;   // the element's text: the whole message, "" for none
  std::string output;   // the case's standard output, "" for none
  double seconds = 0;
};

// A JUnit XML report of one test suite, as CI servers read it: <testsuites> holding one
// <testsuite name="suite"> with the counts, its cases as <testcase classname="suite">
// with <failure>, <error> or <skipped> and <system-out>. Texts are escaped for XML
// (bytes that are not UTF-8 taken as Latin-1, control characters XML cannot carry as
// blanks), times in seconds with three decimals.
std::string JUnitXml(std::string_view suite, const std::vector<JUnitCase>& cases, double seconds);

}  // namespace kavron::cli
