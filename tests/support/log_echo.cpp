/*
 * Builds, as matchers, the log lines a call should leave and compares them with the lines it did
 * leave. A test masks its request text, passes it to an echo builder and can join echoes with
 * Then. EchoThenReply matches the finished list against the start of the log and checks what
 * follows against the log's last line, the whole reply.
 */
#include "tests/support/log_echo.h"

#include "platform/text.h"

namespace kavron::testing {

std::string WithSecretsMasked(std::string text, std::initializer_list<std::string_view> secrets) {
  for (const std::string_view secret : secrets) {
    // The brackets tie the match to an element's whole text: for the secret 12, ">12<" is masked
    // and ">123<" stays.
    text = text::ReplaceAll(text, ">" + std::string(secret) + "<", ">********<");
  }
  return text;
}

std::vector<LineMatcher> RawRequestEcho(bool show_request_xml, bool log_result_xml, LineMatcher masked_envelope,
                                        std::string_view action) {
  std::vector<LineMatcher> lines = {""};
  if (show_request_xml) lines.insert(lines.end(), {"Start REQUEST XML", masked_envelope, "End   REQUEST XML", ""});
  if (log_result_xml) lines.push_back("Start: " + std::string(action));
  return lines;
}

std::vector<LineMatcher> TypedRequestEcho(std::string_view operation, LineMatcher masked_serialised,
                                          LineMatcher masked_sent) {
  const std::string name(operation);
  return {"Start REQUEST XML",          name, masked_serialised, "End   REQUEST XML",          "",
          "Start MODIFIED REQUEST XML", name, masked_sent,       "End   MODIFIED REQUEST XML", ""};
}

LineMatcher SerialisedAsLogged(std::string_view operation, std::initializer_list<std::string_view> secrets) {
  std::vector<LineMatcher> parts = {
      ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope"),
      ::testing::HasSubstr("<NS1:" + std::string(operation) + " xmlns:NS1=")};
  // Searched without brackets, so a secret fails the match wherever it stands in the line.
  for (const std::string_view secret : secrets)
    parts.push_back(::testing::Not(::testing::HasSubstr(std::string(secret))));
  return ::testing::AllOfArray(parts);
}

::testing::AssertionResult EchoThenReply(const std::vector<std::string>& lines, const std::vector<LineMatcher>& echo) {
  // The one line beyond the echo is the whole reply, so lines.back() below always exists; there
  // may be no pieces.
  if (lines.size() < echo.size() + 1) {
    return ::testing::AssertionFailure() << lines.size() << " lines, fewer than the echo's " << echo.size()
                                         << " and the reply";
  }
  for (std::size_t i = 0; i < echo.size(); ++i) {
    if (!echo[i].Matches(lines[i])) {
      return ::testing::AssertionFailure() << "line " << i << " is \"" << lines[i] << "\", expected "
                                           << ::testing::DescribeMatcher<const std::string&>(echo[i]);
    }
  }
  const std::string& reply = lines.back();
  // For "<a><b>x</b></a>" the last cut lies before "</a>", so the pieces must join to
  // "<a><b>x</b>". A reply without "><" must have left no pieces.
  const std::size_t last_cut = reply.rfind("><");
  const std::string logged = last_cut == std::string::npos ? "" : reply.substr(0, last_cut + 1);
  std::string pieces;
  for (std::size_t i = echo.size(); i + 1 < lines.size(); ++i) pieces += lines[i];
  if (pieces != logged) {
    return ::testing::AssertionFailure() << "the pieces make up \"" << pieces
                                         << "\", not the reply up to its last cut \"" << logged << "\"";
  }
  return ::testing::AssertionSuccess();
}

std::vector<LineMatcher> Then(std::vector<LineMatcher> first, const std::vector<LineMatcher>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace kavron::testing
