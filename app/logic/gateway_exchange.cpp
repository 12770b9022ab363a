/*
 * Posts a raw envelope with its log lines, and passes a reply to the parser and the log.
 */
#include "app/logic/gateway_exchange.h"

#include "log/log.h"
#include "services/http_req_resp.h"

namespace kavron {

std::string PostRawEnvelope(GatewayHost& host, const ConnectionSettings& settings, std::string_view envelope,
                            std::string_view action) {
  services::HttpReqResp& poster = host.HTTPReqResp1();
  poster.SetURL(settings.trans_url);
  poster.SetUseUTF8(true);
  Log& log = host.log();
  log.Append("");
  if (settings.show_request_xml) {
    log.Append("Start REQUEST XML");
    log.AppendRequest(envelope);
    log.Append("End   REQUEST XML");
    log.Append("");
  }
  if (settings.log_result_xml) log.Append("Start: " + std::string(action));
  // The log lines above are written before the post, so they remain when Execute throws. The reply
  // is not logged here, that is left to HandReplyOn.
  return poster.Execute(envelope);
}

void HandReplyOn(GatewayHost& host, const std::string& reply, bool parse) {
  if (parse) host.ParseReply(reply);
  if (host.Connection().log_result_xml) host.log().Append(reply);
}

}  // namespace kavron
