#pragma once

#include <string_view>

#include "app/logic/connection_settings.h"

namespace kavron {

class Log;

namespace services {
class HttpReqResp;
class SoapClient;
}  // namespace services

// What a transaction and a batch close need of the main window: its connection
// settings as they are at the moment of the call, its log, the two components that
// reach the gateway, and the reply parser.
class GatewayHost {
 public:
  virtual ~GatewayHost() = default;

  virtual ConnectionSettings Connection() const = 0;
  virtual Log& log() = 0;
  // The typed path's SOAP client component (TransHTT), its rewrite hook bound.
  virtual services::SoapClient& TransHTT() = 0;
  // The raw path's HTTP component (HTTPReqResp1).
  virtual services::HttpReqResp& HTTPReqResp1() = 0;
  virtual void ParseReply(std::string_view reply) = 0;
};

}  // namespace kavron
