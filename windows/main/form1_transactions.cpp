// The main window's transaction submission (its reply goes to the response grid
// through FormGatewayHost) and the result grid's select-cell handler.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/request_document.h"
#include "ui/combo_box.h"
#include "ui/guarded.h"
#include "ui/numeric_field.h"
#include "ui/string_grid.h"
#include "windows/main/control_text.h"
#include "windows/main/form1.h"
#include "windows/main/form1_gateway_host.h"
#include "windows/main/reenable_on_exit.h"

namespace kavron {

void TForm1::ConnectTransactionHandlers() {
  ui::ConnectGuarded(btnSubmit, &QPushButton::clicked, this, &TForm1::btnSubmitClick);
  ui::ConnectGuarded(btnCloseBatch, &QPushButton::clicked, this, &TForm1::btnCloseBatchClick);
  // The response grid keeps its own selection: the follow-up actions read the result grid's.
  connect(ResultGrid, &ui::StringGrid::SelectCell, this, &TForm1::ResultGridSelectCell);
}

void TForm1::btnSubmitClick() {
  const ReenableOnExit enable_submit(btnSubmit);
  ResultGrid->SetPopupMenu(nullptr);  // the next report sets it again

  TransactionInputs in;
  in.card_present = cbCardPresent->isChecked();
  in.business_card = cbBusinessCard->isChecked();
  in.cvv2_illegible = cbCVV2Illegible->isChecked();
  in.allow_duplicates = cbSaleDuplicates->isChecked();
  in.amount = Text(SaleAmount);
  SaleAmount->SelectAllAsEntered();  // the next amount typed replaces this one
  in.state = ListItemCode(Text(cbState));
  in.country = ListItemCode(Text(cbCountry));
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
  FormGatewayHost host(*this, FormGatewayHost::Sends::kPasswordAndKey);
  gateway_.ProcessTransaction(host, inputs);
  btnSubmit->setEnabled(true);
}

void TForm1::ResultGridSelectCell(int /*col*/, int row) { SelectedRow = row; }

}  // namespace kavron
