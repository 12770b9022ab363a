#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/http_client.h"

namespace kavron::services {

// The raw path's HTTP request/response component, shared by both services: POSTs a
// text byte for byte to URL() with Content-Type text/xml and the UTF-8 charset and an
// empty SOAPAction header, and hands back the whole reply body unparsed. A status 500 reply is a good reply (it carries
// a fault envelope); the other HTTP failures throw (CheckSoapHttpReply), as do transport failures.
class HttpReqResp {
 public:
  void SetURL(std::string url) { url_ = std::move(url); }
  const std::string& URL() const { return url_; }
  HttpClient& Http() { return http_; }

  std::string Execute(std::string_view request);

 private:
  std::string url_;
  HttpClient http_;
};

}  // namespace kavron::services
