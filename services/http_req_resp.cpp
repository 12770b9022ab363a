/*
 * Sends one SOAP text over HTTP with fixed headers and returns the reply's body once the shared
 * reply check has passed.
 */
#include "services/http_req_resp.h"

#include "services/http_rules.h"
#include "services/soap_contract.h"

namespace kavron::services {

std::string HttpReqResp::Execute(std::string_view request) {
  const std::vector<HttpHeader> headers = {{"Content-Type", std::string(kSoapContentType)}, {"SOAPAction", ""}};
  HttpResponse response = http_.Post(url_, request, headers);
  // Throws before the body is handed out.
  CheckSoapHttpReply(response, url_);
  return std::move(response.body);
}

}  // namespace kavron::services
