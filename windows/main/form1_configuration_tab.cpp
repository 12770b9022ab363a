// The main window's Connection Configuration tab: its controls and their layout.
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include "core/business_profiles.h"
#include "ui/control_builders.h"
#include "ui/radio_group.h"
#include "windows/main/form1.h"

namespace kavron {

using ui::Caption;
using ui::Compact;
using ui::MaskedEdit;
using ui::Named;
using ui::ReadOnlyEdit;

// The controls are made first and laid out last. The page's layout is constructed on
// tabConfiguration, so adding the three nested layouts to it makes their controls children of the
// page. The member pointers set here are read by the settings code and by FormGatewayHost, so this
// has to run before either of them.
QWidget* TForm1::BuildConfigurationTab() {
  tabConfiguration = Named<QWidget>("tabConfiguration");

  Domain = Named<QLineEdit>("Domain");
  ClientID = Named<QLineEdit>("ClientID");
  SiteID = Named<QLineEdit>("SiteID");
  PriceID = Named<QLineEdit>("PriceID");
  PasswordID = MaskedEdit("PasswordID");
  // Version and Product cannot be typed into: ApplySettings fills them, Connection() sends them
  // and FormClose writes them back.
  VersionID = ReadOnlyEdit("VersionID");
  ProductID = ReadOnlyEdit("ProductID");
  KeyID = MaskedEdit("KeyID");
  RepURLSSL = Named<QLineEdit>("RepURLSSL");
  RepURL = Named<QLineEdit>("RepURL");
  TransUrl = Named<QLineEdit>("TransUrl");
  CaBundle = Named<QLineEdit>("CaBundle");
  // A placeholder is only drawn while the edit is empty and is not part of text(), so
  // CaBundleChange does not pass it on.
  CaBundle->setPlaceholderText("none: the system's certificate authorities only");
  auto* edits = Compact(new QFormLayout);
  edits->setContentsMargins(0, 0, 0, 0);
  edits->setVerticalSpacing(2);
  edits->addRow(Caption("Domain"), Domain);
  edits->addRow(Caption("Client ID"), ClientID);
  edits->addRow(Caption("Site ID"), SiteID);
  edits->addRow(Caption("Price ID"), PriceID);
  edits->addRow(Caption("Password"), PasswordID);
  edits->addRow(Caption("Version"), VersionID);
  edits->addRow(Caption("Product"), ProductID);
  edits->addRow(Caption("KEY"), KeyID);
  edits->addRow(Caption("Report URL SSL"), RepURLSSL);
  edits->addRow(Caption("Report URL"), RepURL);
  edits->addRow(Caption("Trans URL SSL"), TransUrl);
  edits->addRow(Caption("CA Bundle"), CaBundle);

  cbkShowReqXML = Named<QCheckBox>("cbkShowReqXML", "Show Request XML");
  cbkLogRequestXML = Named<QCheckBox>("cbkLogRequestXML", "Log Result XML");
  cbUseHTTPRIO = Named<QCheckBox>("cbUseHTTPRIO", "Use HTTPRIO");
  cbUseKavronDLL = Named<QCheckBox>("cbUseKavronDLL", "Use Kavron DLL");
  cbkAllowDuplicates = Named<QCheckBox>("cbkAllowDuplicates", "Allow Duplicates");
  // Alt+U is the Utilities menu's.
  btnUpdate = Named<QPushButton>("btnUpdate", "U&pdate");
  btnUpdate->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  auto* boxes = new QVBoxLayout;
  boxes->addWidget(cbkShowReqXML);
  boxes->addWidget(cbkLogRequestXML);
  boxes->addWidget(cbUseHTTPRIO);
  boxes->addWidget(cbUseKavronDLL);
  boxes->addWidget(cbkAllowDuplicates);
  // The stretch takes the spare height, which keeps the check boxes at the top and Update at the
  // bottom.
  boxes->addStretch(1);
  boxes->addWidget(btnUpdate);

  // The item index is used directly as the index into BusinessProfiles, so the order of
  // kBusinessTypes must be the order of the profiles.
  rgBusinessTypeEdit = Named<ui::RadioGroup>("rgBusinessTypeEdit", "Business Type", ui::Items(kBusinessTypes), 1);
  rgBusinessTypeEdit->SetItemIndex(0);
  auto* business = new QVBoxLayout;
  business->addWidget(rgBusinessTypeEdit);
  business->addStretch(1);

  // "Update" is the default button of this page: Enter presses it while the page is shown.
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), tabConfiguration);
    // The shortcut needs the focus in this page or one of its controls. The default window context
    // would also react with the focus elsewhere in the window, as in the result grid.
    enter->setContext(Qt::WidgetWithChildrenShortcut);
    // click() does nothing on a disabled button and otherwise emits clicked, as a mouse press
    // does.
    connect(enter, &QShortcut::activated, btnUpdate, &QPushButton::click);
  }

  auto* page = Compact(new QHBoxLayout(tabConfiguration));
  page->addLayout(edits, 1);
  page->addLayout(boxes);
  page->addLayout(business);
  return tabConfiguration;
}

}  // namespace kavron
