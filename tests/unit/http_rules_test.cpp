/*
 * Checks which HTTP replies are accepted as SOAP and the exact error text for the others. ErrorOf
 * fills an HttpResponse by hand, passes it to CheckSoapHttpReply and turns the outcome into a
 * string, so nothing goes over a network. The tables then cover the status, the content type, and
 * which of the two is judged first.
 */
#include "services/http_rules.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/http_client.h"

namespace kavron::services {
namespace {

// The URL is not contacted; it only has to reappear, in single quotes, in the status errors.
constexpr const char* kUrl = "https://127.0.0.1:18443/wswebservices/transact.asmx";

// Returns "" for an accepted reply, so that one table column can hold both outcomes.
std::string ErrorOf(long status, const char* status_text, const char* content_type) {
  HttpResponse response;
  response.status = status;
  response.status_text = status_text;
  response.content_type = content_type;
  try {
    CheckSoapHttpReply(response, kUrl);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

// 299 and 300 are the two sides of the limit. An empty status text leaves its separating blank, so
// that message starts with " (502)".
TEST(HttpRules, StatusesFromThreeHundredFailExceptFiveHundred) {
  struct Case {
    long status;
    const char* text;
    const char* expected;
  } cases[] = {
      {200, "OK", ""},
      {299, "Whatever", ""},
      {500, "Internal Server Error", ""},  // carries a fault envelope
      {404, "Not Found", "Not Found (404) - 'https://127.0.0.1:18443/wswebservices/transact.asmx'"},
      {300, "Multiple Choices", "Multiple Choices (300) - 'https://127.0.0.1:18443/wswebservices/transact.asmx'"},
      {503, "Service Unavailable", "Service Unavailable (503) - 'https://127.0.0.1:18443/wswebservices/transact.asmx'"},
      {502, "", " (502) - 'https://127.0.0.1:18443/wswebservices/transact.asmx'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(ErrorOf(c.status, c.text, "text/xml; charset=utf-8"), c.expected);
  }
}

// The type is recognised whatever its letter case and parameters, but quoted as it was received. A
// missing type is accepted.
TEST(HttpRules, PlainTextAndHtmlAreNotSoap) {
  struct Case {
    const char* content_type;
    const char* expected;
  } cases[] = {
      {"text/xml; charset=utf-8", ""},
      {"application/soap+xml; charset=utf-8", ""},
      {"", ""},
      {"text/html", "Received content of invalid Content-Type setting: text/html - SOAP expects \"text/xml\""},
      {"text/plain", "Received content of invalid Content-Type setting: text/plain - SOAP expects \"text/xml\""},
      {"Text/HTML; charset=ISO-8859-1",
       "Received content of invalid Content-Type setting: Text/HTML; charset=ISO-8859-1 - SOAP expects \"text/xml\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content_type);
    EXPECT_EQ(ErrorOf(200, "OK", c.content_type), c.expected);
    // A 500 passes the status check, yet its content type is judged just as for a 200.
    EXPECT_EQ(ErrorOf(500, "Internal Server Error", c.content_type), c.expected);
  }
}

// The status is judged first: a 404 page in HTML reports the status.
TEST(HttpRules, StatusBeforeContentType) {
  EXPECT_EQ(ErrorOf(404, "Not Found", "text/html"),
            "Not Found (404) - 'https://127.0.0.1:18443/wswebservices/transact.asmx'");
}

}  // namespace
}  // namespace kavron::services
