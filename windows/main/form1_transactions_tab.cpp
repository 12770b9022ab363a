// The main window's Transactions tab: its controls and their layout.
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/business_profiles.h"
#include "core/transaction_types.h"
#include "ui/combo_box.h"
#include "ui/control_builders.h"
#include "ui/numeric_field.h"
#include "ui/radio_group.h"
#include "windows/main/form1.h"

namespace kavron {

using ui::Caption;
using ui::Compact;
using ui::DropDown;
using ui::Named;
using ui::NamedCaption;

// Builds the page and keeps its controls in members, because the other handlers work through them:
// FormShow fills and selects in the lists, and btnSubmitClick reads the fields. It therefore has
// to run before either of those. The controls are made without a parent here; they become children
// of tabSale or gbCardInfo once their layouts are attached to those widgets.
QWidget* TForm1::BuildTransactionsTab() {
  tabSale = Named<QWidget>("tabSale");

  rgTranBusinessType = Named<ui::RadioGroup>("rgTranBusinessType", "Business Type", ui::Items(kBusinessTypes), 3);
  rgTranBusinessType->SetItemIndex(0);
  cbxPaymentMethod = DropDown("cbxPaymentMethod", ui::Items(kPaymentMethods));
  cbxPaymentMethod->SetItemIndex(0);
  // Starts empty because its items depend on two other choices. SetupTranTypes fills it from the
  // indexes of cbxPaymentMethod and rgTranBusinessType, and both of those are set to 0 above so
  // that the first fill has a valid pair.
  cbTransactionType = DropDown("cbTransactionType", {});
  CardNumber = Named<QLineEdit>("CardNumber");
  txtCVV2 = Named<QLineEdit>("txtCVV2");
  cbCVV2Illegible = Named<QCheckBox>("cbCVV2Illegible", "Illegible");
  QStringList months;
  // Pads each month to two digits, so 3 becomes "03". FormShow finds the current month by text in
  // this same format; if the two differed, findText would return -1 and no month would be
  // selected.
  for (int month = 1; month <= 12; ++month) months << QString("%1").arg(month, 2, 10, QChar('0'));
  cbExpireMonth = DropDown("cbExpireMonth", months);
  // FormShow adds the years from the clock, five back to fifty ahead: in 2030 the list runs from
  // 2025 to 2080.
  cbExpireYear = DropDown("cbExpireYear", {});
  SaleAmount = Named<ui::NumericField>("SaleAmount");
  // The caption is a starting value. rgTranBusinessTypeClick changes it to "Rental Days" for auto
  // rental, and hides it with its field for business types other than hotel and auto rental.
  Label2 = NamedCaption("Label2", "Stay Days");
  edtStayDuration = Named<QLineEdit>("edtStayDuration");
  TrackData = Named<QLineEdit>("TrackData");
  btnSwipe = Named<QPushButton>("btnSwipe", "Swipe");
  edtTicketNumber = Named<QLineEdit>("edtTicketNumber");
  edtReference = Named<QLineEdit>("edtReference");
  edtAuthCode = Named<QLineEdit>("edtAuthCode");
  cbCardPresent = Named<QCheckBox>("cbCardPresent", "Card Present");
  cbBusinessCard = Named<QCheckBox>("cbBusinessCard", "Business Card");
  // cbkAllowDuplicatesClick copies the state of cbkAllowDuplicates into this box, and the
  // submission reads this one.
  cbSaleDuplicates = Named<QCheckBox>("cbSaleDuplicates", "Allow Duplicates");
  btnSubmit = Named<QPushButton>("btnSubmit", "&Submit");

  auto* fields = Compact(new QGridLayout);
  fields->setContentsMargins(0, 0, 0, 0);
  // Each logical column takes two grid columns, the caption's and the field's: column 0 uses grid
  // columns 0 and 1, column 1 uses 2 and 3.
  auto add_pair = [fields](int row, int column, QWidget* caption, QWidget* field) {
    fields->addWidget(caption, row, column * 2);
    fields->addWidget(field, row, column * 2 + 1);
  };
  add_pair(0, 0, Caption("Payment Method"), cbxPaymentMethod);
  add_pair(0, 1, Caption("Transaction Type"), cbTransactionType);
  add_pair(1, 0, Caption("Card Number"), CardNumber);
  // The entry and its check box share one cell as a nested layout. add_pair takes widgets, so this
  // pair is placed by hand in grid columns 2 and 3.
  auto* cvv2 = new QHBoxLayout;
  cvv2->setContentsMargins(0, 0, 0, 0);
  cvv2->addWidget(txtCVV2);
  cvv2->addWidget(cbCVV2Illegible);
  fields->addWidget(Caption("CVV2"), 1, 2);
  fields->addLayout(cvv2, 1, 3);
  add_pair(2, 0, Caption("Exp Month"), cbExpireMonth);
  add_pair(2, 1, Caption("Exp Year"), cbExpireYear);
  add_pair(3, 0, Caption("Amount"), SaleAmount);
  add_pair(3, 1, Label2, edtStayDuration);
  fields->addWidget(Caption("Track Data"), 4, 0);
  // Spans one row and two columns, 1 and 2, which leaves column 3 for the Swipe button.
  fields->addWidget(TrackData, 4, 1, 1, 2);
  fields->addWidget(btnSwipe, 4, 3, Qt::AlignLeft);
  add_pair(5, 0, Caption("GateID"), edtTicketNumber);
  add_pair(5, 1, Caption("Reference"), edtReference);
  add_pair(6, 0, Caption("Auth Code"), edtAuthCode);
  // The field columns share the spare width, while the caption columns keep their natural size.
  fields->setColumnStretch(1, 1);
  fields->setColumnStretch(3, 1);

  auto* flags = new QHBoxLayout;
  flags->addWidget(cbCardPresent);
  flags->addWidget(cbBusinessCard);
  flags->addWidget(cbSaleDuplicates);
  flags->addStretch(1);
  flags->addWidget(btnSubmit);

  auto* left = new QVBoxLayout;
  left->setSpacing(4);
  left->addWidget(rgTranBusinessType);
  left->addLayout(fields);
  left->addLayout(flags);
  left->addStretch(1);

  gbCardInfo = Named<QGroupBox>("gbCardInfo", "Card Holder Information");
  edtFirstname = Named<QLineEdit>("edtFirstname");
  edtLastName = Named<QLineEdit>("edtLastName");
  edtAddress = Named<QLineEdit>("edtAddress");
  edtCity = Named<QLineEdit>("edtCity");
  // Items have the form code, ">", name. btnSubmitClick passes the selected text through
  // ListItemCode, so a new item needs the same form. The country list below follows it too.
  QStringList states = {"AB>Alberta", "AZ>Arizona",  "BC>British Columbia", "CA>California",
                        "FL>Florida", "MI>Michigan", "NV>Nevada",           "ON>Ontario",
                        "UT>Utah",    "AK>Alaska",   "AR>Arkansas",         "QC>Quebec"};
  // The code leads each text, so it decides the order: AK>Alaska comes before AZ>Arizona.
  states.sort(Qt::CaseInsensitive);  // a sorted list
  cbState = DropDown("cbState", states);
  // No state is chosen at the start, whereas the country starts at its first item.
  cbState->SetItemIndex(-1);
  edtZipPostal = Named<QLineEdit>("edtZipPostal");
  cbCountry = DropDown("cbCountry", {"US>United States", "CA>Canada"});
  cbCountry->SetItemIndex(0);
  edtPhoneNumber = Named<QLineEdit>("edtPhoneNumber");
  edtEmailAddress = Named<QLineEdit>("edtEmailAddress");
  auto* holder = Compact(new QFormLayout(gbCardInfo));
  holder->addRow(Caption("First Name"), edtFirstname);
  holder->addRow(Caption("Last Name"), edtLastName);
  holder->addRow(Caption("Address"), edtAddress);
  holder->addRow(Caption("City"), edtCity);
  holder->addRow(Caption("State/Prov"), cbState);
  holder->addRow(Caption("Zip/Postal"), edtZipPostal);
  holder->addRow(Caption("Country"), cbCountry);
  holder->addRow(Caption("Phone Number"), edtPhoneNumber);
  holder->addRow(Caption("E-Mail Address"), edtEmailAddress);

  auto* page = Compact(new QHBoxLayout(tabSale));
  page->addLayout(left, 3);
  // The top alignment keeps the group box at its own height instead of stretching it down the
  // page. The two halves share the width 3 to 2.
  page->addWidget(gbCardInfo, 2, Qt::AlignTop);
  return tabSale;
}

// Widths in digits, with room for the longest item of a list.
void TForm1::KeepShortFieldsNarrow() {
  using ui::LimitWidthTo;
  // These limits need the controls to exist, so this runs after BuildTransactionsTab. Fields left
  // out, such as TrackData, edtReference and edtAddress, can still grow with the window.
  LimitWidthTo(cbxPaymentMethod, 14);
  LimitWidthTo(cbTransactionType, 12);
  LimitWidthTo(CardNumber, 22);
  LimitWidthTo(txtCVV2, 6);
  LimitWidthTo(cbExpireMonth, 4);
  LimitWidthTo(cbExpireYear, 6);
  LimitWidthTo(SaleAmount, 12);
  LimitWidthTo(edtStayDuration, 6);
  LimitWidthTo(edtTicketNumber, 22);
  LimitWidthTo(edtAuthCode, 10);
  // The longest state item, "BC>British Columbia", has 19 characters, so 22 leaves a little room.
  LimitWidthTo(cbState, 22);
  LimitWidthTo(edtZipPostal, 12);
  LimitWidthTo(cbCountry, 18);
  LimitWidthTo(edtPhoneNumber, 18);
}

}  // namespace kavron
