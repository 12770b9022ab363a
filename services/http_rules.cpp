/*
 * Decides from the status and the media type alone whether an HTTP reply can be a SOAP reply; the
 * body is not looked at.
 */
#include "services/http_rules.h"

#include "platform/error.h"
#include "platform/http_client.h"
#include "platform/text.h"

namespace kavron::services {

namespace {

// The media type of a Content-Type value: "text/html; charset=x" -> "text/html".
std::string MediaType(std::string_view content_type) {
  // Without a semicolon, find gives npos and substr takes the whole value.
  return text::Trim(content_type.substr(0, content_type.find(';')));
}

}  // namespace

void CheckSoapHttpReply(const HttpResponse& response, std::string_view url) {
  if (response.status >= 300 && response.status != 500) {
    throw Error(response.status_text + " (" + std::to_string(response.status) + ") - '" + std::string(url) + "'");
  }
  const std::string media = MediaType(response.content_type);
  // A status of 500 is checked here too, so an HTML error page throws. Other types pass, a missing
  // one included.
  if (text::EqualsIgnoringCase(media, "text/plain") || text::EqualsIgnoringCase(media, "text/html")) {
    throw Error("Received content of invalid Content-Type setting: " + response.content_type +
                " - SOAP expects \"text/xml\"");
  }
}

}  // namespace kavron::services
