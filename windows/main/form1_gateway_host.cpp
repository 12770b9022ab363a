/*
 * Gives the gateway's calls live access to the main window. The form keeps the grids, counters and
 * flags, so a setter here changes the form's own field and a getter sees its present value. That
 * is how a Terminate pressed during ProcessEvents reaches the running call through StopRequested.
 * Connection differs in handing out a copy, which later edits in the tab do not alter. The host
 * itself holds only which secrets its calls send and whether an error answer was shown.
 */
#include "windows/main/form1_gateway_host.h"

#include <QCheckBox>
#include <QPushButton>

#include "ui/dialogs.h"
#include "ui/panel.h"
#include "ui/pump.h"
#include "ui/string_grid.h"
#include "windows/main/control_text.h"
#include "windows/main/form1.h"

namespace kavron {

ConnectionSettings FormGatewayHost::Connection() const {
  // This comes before the edits are read, because a secret typed again is put into PasswordID or
  // KeyID. It throws when the operator gives none, and then no settings are returned.
  form_.AskForUnreadableSecrets(sends_ == Sends::kPasswordAndKey);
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

Grid& FormGatewayHost::ResponseGrid() { return *form_.ResponseGrid; }
std::int32_t FormGatewayHost::ReplyCount() const { return form_.ReplyCount; }
void FormGatewayHost::SetReplyCount(std::int32_t count) { form_.ReplyCount = count; }
bool FormGatewayHost::CloseBatchMode() const { return form_.CloseBatchMode; }
bool FormGatewayHost::LogResultXml() const { return form_.cbkLogRequestXML->isChecked(); }
void FormGatewayHost::RaiseAcceptedCount() { ++form_.AcceptedCount; }
void FormGatewayHost::RaiseDeclinedCount() { ++form_.DeclinedCount; }

void FormGatewayHost::ShowErrorAnswer(const std::string& message) {
  // Nothing resets this, so it covers the whole life of the host; btnRequestClick makes a new host
  // for each request.
  error_answer_shown_ = true;
  ui::Dialogs::Current().Message(&form_, ui::Dialogs::Icon::Critical, QStringLiteral("Error"),
                                 QString::fromStdString(message));
}

void FormGatewayHost::ProcessEvents() { ui::PumpEvents(); }

void FormGatewayHost::ShowResponsePanel() {
  form_.Panel1->SetCaption(QString());
  form_.Panel1->show();
}

Grid& FormGatewayHost::ResultGrid() { return *form_.ResultGrid; }
bool FormGatewayHost::StopRequested() const { return form_.StopRequested; }

// Painted at the next pumped events, at most a pump interval on: a repaint for every
// record would cost more than the splitting itself.
void FormGatewayHost::ShowStatus(const std::string& caption) {
  form_.Panel2->SetCaption(QString::fromStdString(caption));
}

void FormGatewayHost::SetAmountColumn(int column) { form_.AmountColumn = column; }
void FormGatewayHost::SetTerminateEnabled(bool enabled) { form_.btnTerminate->setEnabled(enabled); }

}  // namespace kavron
