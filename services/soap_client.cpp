/*
 * Makes one typed SOAP call in a fixed order: serialise, let the hook edit the text, post it,
 * check the HTTP reply, then read the result.
 */
#include "services/soap_client.h"

#include "services/http_rules.h"
#include "services/soap_contract.h"
#include "services/soap_reply.h"

namespace kavron::services {

std::string SoapClient::Invoke(const SoapOperation& operation, std::span<const SoapField> fields) {
  std::string request = SerializeSoapRequest(operation, fields);
  // An empty std::function throws when called, so an unset hook is skipped.
  if (before_execute_) before_execute_(operation.name, request);

  const std::vector<HttpHeader> headers = {
      {"Content-Type", std::string(kSoapContentType)},
      {"SOAPAction", "\"" + std::string(operation.action) + "\""},
  };
  const HttpResponse response = http_.Post(url_, request, headers);
  CheckSoapHttpReply(response, url_);
  return ReadSoapResult(response.body, operation.name);
}

}  // namespace kavron::services
