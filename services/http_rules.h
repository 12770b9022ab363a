#pragma once

#include <string>
#include <string_view>

namespace kavron {
struct HttpResponse;
}

namespace kavron::services {

// The HTTP failures both paths raise, in this order: a status of 300 or above other
// than 500 throws kavron::Error "<status text> (<status>) - '<url>'"; a Content-Type of
// text/plain or text/html (parameters ignored, letter case too) throws "Received content
// of invalid Content-Type setting: <content type> - SOAP expects "text/xml"". A status
// of 500 passes: it carries a fault envelope.
void CheckSoapHttpReply(const HttpResponse& response, std::string_view url);

}  // namespace kavron::services
