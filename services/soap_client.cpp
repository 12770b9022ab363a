#include "services/soap_client.h"

#include "services/http_rules.h"
#include "services/soap_contract.h"
#include "services/soap_reply.h"

namespace kavron::services {

std::string SoapClient::Invoke(std::string_view namespace_uri, std::string_view operation,
                               std::span<const SoapField> fields) {
  std::string request = SerializeSoapRequest(namespace_uri, operation, fields);
  if (before_execute_) before_execute_(operation, request);

  const std::vector<HttpHeader> headers = {
      {"Content-Type", std::string(kSoapContentType)},
      {"SOAPAction", "\"" + SoapAction(namespace_uri, operation) + "\""},
  };
  const HttpResponse response = http_.Post(url_, request, headers);
  CheckSoapHttpReply(response, url_);
  return ReadSoapResult(response.body, operation);
}

}  // namespace kavron::services
