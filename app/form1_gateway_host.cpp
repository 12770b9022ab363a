/*
 * Serves the gateway object's calls from the form's live controls and members, keeping nothing but
 * a reference to the form. Connection reads the edits themselves, so text typed on the
 * configuration tab counts even before Update stores it in a profile. Both transport accessors
 * call ApplyCaBundle before they return their transport, an order to keep.
 */
#include "app/form1_gateway_host.h"

#include <QCheckBox>

#include "app/control_text.h"
#include "app/form1.h"

namespace kavron {

ConnectionSettings FormGatewayHost::Connection() const {
  ConnectionSettings s;
  s.client_id = Text(form_.ClientID);
  s.site_id = Text(form_.SiteID);
  s.price_id = Text(form_.PriceID);
  s.password = Text(form_.PasswordID);
  s.version = Text(form_.VersionID);
  s.product = Text(form_.ProductID);
  s.key = Text(form_.KeyID);
  s.trans_url = Text(form_.TransUrl);
  s.show_request_xml = form_.cbkShowReqXML->isChecked();
  s.log_result_xml = form_.cbkLogRequestXML->isChecked();
  s.use_httprio = form_.cbUseHTTPRIO->isChecked();
  return s;
}

Log& FormGatewayHost::log() { return form_.log(); }

services::SoapClient& FormGatewayHost::TransHTT() {
  form_.ApplyCaBundle();
  return form_.TransHTT;
}

services::HttpReqResp& FormGatewayHost::HTTPReqResp1() {
  form_.ApplyCaBundle();
  return form_.HTTPReqResp1;
}

void FormGatewayHost::ParseReply(std::string_view reply) { form_.ParseReply(reply); }

void FormGatewayHost::RaiseReplyCount() { ++form_.ReplyCount; }

}  // namespace kavron
