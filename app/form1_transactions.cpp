// The main window's transaction submission, its reply parsing into the response grid
// and the select-cell handler of both grids.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/control_text.h"
#include "app/form1.h"
#include "app/form1_gateway_host.h"
#include "app/logic/reply_parser.h"
#include "app/logic/request_document.h"
#include "app/reenable_on_exit.h"
#include "log/log.h"
#include "services/transact_hook.h"
#include "ui/combo_box.h"
#include "ui/dialogs.h"
#include "ui/guarded.h"
#include "ui/numeric_field.h"
#include "ui/panel.h"
#include "ui/pump.h"
#include "ui/string_grid.h"

namespace kavron {
namespace {

// The main window as the reply parser sees it: the response grid, its panel and the
// window's counters and flags, read when the parser reads them.
class FormReplyHost final : public ReplyHost {
 public:
  // The window must outlive the host, which keeps only a reference and reaches widgets, counters
  // and log through it.
  explicit FormReplyHost(TForm1& form) : form_(form) {}

  Grid& ResponseGrid() override { return *form_.ResponseGrid; }
  std::int32_t ReplyCount() const override { return form_.ReplyCount; }
  void SetReplyCount(std::int32_t count) override { form_.ReplyCount = count; }
  bool CloseBatchMode() const override { return form_.CloseBatchMode; }
  // Asked anew for each piece: the parser lets events run in between, so the box can change while
  // a reply is being parsed.
  bool LogResultXml() const override { return form_.cbkLogRequestXML->isChecked(); }
  void RaiseAcceptedCount() override { ++form_.AcceptedCount; }
  void RaiseDeclinedCount() override { ++form_.DeclinedCount; }
  void AppendLog(std::string line) override { form_.log().Append(std::move(line)); }
  void ShowErrorAnswer(const std::string& message) override {
    ui::Dialogs::Current().Message(&form_, ui::Dialogs::Icon::Critical, QStringLiteral("Error"),
                                   QString::fromStdString(message));
  }
  void ProcessEvents() override { ui::PumpEvents(); }
  void ShowResponsePanel() override {
    form_.Panel1->SetCaption(QString());
    form_.Panel1->show();
  }

 private:
  TForm1& form_;
};

}  // namespace

void TForm1::ConnectTransactionHandlers() {
  // The hook captures this and reads the check box at each call, so a change of the box takes
  // effect with the next request.
  TransHTT.SetOnBeforeExecute([this](std::string_view method_name, std::string& request) {
    services::TransHTTBeforeExecute(method_name, request, log(), cbkShowReqXML->isChecked());
  });
  ui::ConnectGuarded(btnSubmit, &QPushButton::clicked, this, &TForm1::btnSubmitClick);
  ui::ConnectGuarded(btnCloseBatch, &QPushButton::clicked, this, &TForm1::btnCloseBatchClick);
  // Both grids share one slot, so SelectedRow holds the row last selected in either of them,
  // without telling which grid it was.
  connect(ResultGrid, &ui::StringGrid::SelectCell, this, &TForm1::ResultGridSelectCell);
  connect(ResponseGrid, &ui::StringGrid::SelectCell, this, &TForm1::ResultGridSelectCell);
}

void TForm1::ApplyCaBundle() {
  // Both HTTP clients get the same text, so the bundle does not depend on the path "Use HTTPRIO"
  // selects.
  const std::string bundle = Text(CaBundle);
  TransHTT.Http().SetExtraCaBundle(bundle);
  HTTPReqResp1.Http().SetExtraCaBundle(bundle);
}

void TForm1::btnSubmitClick() {
  // Disabled first because the parser pumps events while it reads the reply: a click handled there
  // would otherwise start a second transaction inside this one.
  btnSubmit->setEnabled(false);
  const ReenableOnExit enable_submit(btnSubmit);
  ResultGrid->SetPopupMenu(nullptr);  // the next report sets it again

  TransactionInputs in;
  in.card_present = cbCardPresent->isChecked();
  in.business_card = cbBusinessCard->isChecked();
  in.cvv2_illegible = cbCVV2Illegible->isChecked();
  in.allow_duplicates = cbSaleDuplicates->isChecked();
  in.amount = Text(SaleAmount);
  // State and country go in as codes, while the other lists below go in with their whole text.
  in.state = ListItemCode(Text(cbState));
  in.country = ListItemCode(Text(cbCountry));
  // Must come before txtCVV2 is read below: with the box checked, in.cvv2 becomes "N/A" whatever
  // was typed, and the window shows the same.
  if (in.cvv2_illegible) txtCVV2->setText("N/A");

  in.payment_method = Text(cbxPaymentMethod);
  in.transaction_type = Text(cbTransactionType);
  in.gate_id = Text(edtTicketNumber);
  in.track_data = Text(TrackData);
  in.card_number = Text(CardNumber);
  in.cvv2 = Text(txtCVV2);
  in.expiry_month = Text(cbExpireMonth);
  in.expiry_year = Text(cbExpireYear);
  in.reference = Text(edtReference);
  in.auth_code = Text(edtAuthCode);
  in.first_name = Text(edtFirstname);
  in.last_name = Text(edtLastName);
  in.address = Text(edtAddress);
  in.city = Text(edtCity);
  in.zip = Text(edtZipPostal);
  in.phone = Text(edtPhoneNumber);
  in.email = Text(edtEmailAddress);
  in.stay_duration = Text(edtStayDuration);
  in.show_reply = true;
  process_Transaction(in);
}

void TForm1::process_Transaction(const TransactionInputs& inputs) {
  FormGatewayHost host(*this);
  ProcessTransaction(host, inputs);
  // Reached only when ProcessTransaction returns normally; a thrown Error skips it.
  btnSubmit->setEnabled(true);
}

void TForm1::ParseReply(std::string_view reply) {
  // The host lives on the stack for this one parse. The call below names the namespace because a
  // plain ParseReply would find this member first and hide the free function that takes a host.
  FormReplyHost host(*this);
  ::kavron::ParseReply(host, reply);
}

void TForm1::ResultGridSelectCell(int /*col*/, int row) { SelectedRow = row; }

}  // namespace kavron
