#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/http_client.h"
#include "services/soap_operation.h"
#include "services/soap_serializer.h"

namespace kavron::services {

// The typed path's SOAP client component: serialises a call as SOAP 1.1, lets the
// before-execute hook change the text, POSTs it to URL() with
// Content-Type: text/xml; charset="utf-8" and SOAPAction: "<the operation's action>",
// and reads the result from the reply envelope. Serves any service: the operation
// names its namespace. Keeps its HTTP connection alive between calls.
class SoapClient {
 public:
  // Called with the operation name and the serialised request just before it is sent;
  // the text as the hook leaves it is what goes out.
  using BeforeExecute = std::function<void(std::string_view method_name, std::string& request)>;

  void SetURL(std::string url) { url_ = std::move(url); }
  const std::string& URL() const { return url_; }
  void SetOnBeforeExecute(BeforeExecute hook) { before_execute_ = std::move(hook); }
  HttpClient& Http() { return http_; }

  // One blocking call; returns the result element's whole content. Throws kavron::Error
  // on a transport failure, an HTTP failure (CheckSoapHttpReply) or a SOAP fault (its
  // text). A status 500 reply is read as an envelope, so its fault text is raised.
  std::string Invoke(const SoapOperation& operation, std::span<const SoapField> fields);

 private:
  std::string url_;
  BeforeExecute before_execute_;
  HttpClient http_;
};

}  // namespace kavron::services
