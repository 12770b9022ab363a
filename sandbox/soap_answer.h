#pragma once

#include <string>
#include <string_view>

#include "sandbox/soap_request.h"

// The sandbox's answers as HTTP replies: result envelopes and SOAP faults, in the
// version of the request.
namespace kavron::sandbox {

struct HttpAnswer {
  int status = 200;
  std::string content_type;
  std::string body;
};

// "text/xml; charset=utf-8" for SOAP 1.1, "application/soap+xml; charset=utf-8" for 1.2.
std::string SoapContentType(SoapVersion version);

// Status 200; the body's operation + "Response" element (default namespace
// namespace_uri) holds operation + "Result", which holds result_xml as XML, unescaped.
HttpAnswer ResultAnswer(SoapVersion version, std::string_view namespace_uri, std::string_view operation,
                        std::string_view result_xml);

// Who caused a fault: the request (Client / Sender) or the server (Server / Receiver).
enum class FaultSide { kClient, kServer };

// Status 500 with a fault envelope whose faultstring (1.1) or Reason Text (1.2) is text.
HttpAnswer FaultAnswer(SoapVersion version, FaultSide side, std::string_view text);

}  // namespace kavron::sandbox
