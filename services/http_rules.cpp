#include "services/http_rules.h"

#include <algorithm>
#include <cctype>

#include "platform/error.h"
#include "platform/http_client.h"
#include "platform/text.h"

namespace kavron::services {

namespace {

// The media type of a Content-Type value in lower case: "text/html; charset=x" -> "text/html".
std::string MediaType(std::string_view content_type) {
  std::string media = text::Trim(content_type.substr(0, content_type.find(';')));
  std::transform(media.begin(), media.end(), media.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return media;
}

}  // namespace

void CheckSoapHttpReply(const HttpResponse& response, std::string_view url) {
  if (response.status >= 300 && response.status != 500) {
    throw Error(response.status_text + " (" + std::to_string(response.status) + ") - '" + std::string(url) + "'");
  }
  const std::string media = MediaType(response.content_type);
  if (media == "text/plain" || media == "text/html") {
    throw Error("Received content of invalid Content-Type setting: " + response.content_type +
                " - SOAP expects \"text/xml\"");
  }
}

}  // namespace kavron::services
