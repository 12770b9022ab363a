// The main window's Reports tab: its controls and their layout.
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/business_profiles.h"
#include "core/report_list.h"
#include "core/report_request.h"
#include "ui/combo_box.h"
#include "ui/control_builders.h"
#include "ui/date_picker.h"
#include "ui/radio_group.h"
#include "windows/main/form1.h"

namespace kavron {

using ui::Caption;
using ui::Compact;
using ui::DropDown;
using ui::Named;
using ui::NamedCaption;
using ui::ReadOnlyEdit;

namespace {

// The format shows only the date, but the picker's value keeps its time of day, and PickerValue
// passes that on with the request.
ui::DatePicker* NamedDatePicker(const char* name) {
  // The pickers' first value carries the time of day that every later date keeps.
  const xml::LocalDateTime& first = kPickerInitialValue;
  auto* picker =
      Named<ui::DatePicker>(name, QDateTime(QDate(first.year, first.month, first.day),
                                            QTime(first.hour, first.minute, first.second, first.millisecond)));
  picker->setDisplayFormat("MM/dd/yyyy");
  return picker;
}

}  // namespace

// rgRequestReportsClick shows and hides these together, so a control added to the search column
// belongs in this list too. The pointers are read at the time of the call, which must therefore
// come after BuildReportsTab.
std::vector<QWidget*> TForm1::SearchControls() const {
  return {cbSearchFields, edtSearchData, lbSearchXML, btnAddSearchXML, btnClear, Label41, cbTranType};
}

// Builds the page column by column and joins the columns at the end. As on the configuration tab,
// the controls become children of the page through the layout constructed on it. The settings and
// report code uses the member pointers set here, so the page must be built before handlers are
// connected or settings applied.
QWidget* TForm1::BuildReportsTab() {
  tsReports = Named<QWidget>("tsReports");

  RequestUrl = Named<QLineEdit>("RequestUrl");
  // rgReportURLClick takes item 0 for the SSL address and any other for the plain one, so the
  // order of these two captions matters.
  rgReportURL = Named<ui::RadioGroup>("rgReportURL", "", QStringList{"SSL", "NON-SSL"}, 2);
  rgReportURL->SetItemIndex(0);
  auto* url = new QHBoxLayout;
  url->addWidget(Caption("Report URL"));
  url->addWidget(RequestUrl, 1);
  url->addWidget(rgReportURL);

  // The item index is cast straight to Report, so kReportNames has to stay in the order of that
  // enumeration.
  rgRequestReports = Named<ui::RadioGroup>("rgRequestReports", "Report Request", ui::Items(kReportNames), 1);
  rgRequestReports->SetItemIndex(0);
  rgRecCountOnly = Named<ui::RadioGroup>("rgRecCountOnly", "Record Count Only", QStringList{"Yes", "No"}, 2);
  // Starts at "No". btnRequestClick asks for the count alone when the index is 0, which is "Yes".
  rgRecCountOnly->SetItemIndex(1);
  auto* reports = new QVBoxLayout;
  reports->addWidget(rgRequestReports);
  reports->addWidget(rgRecCountOnly);
  reports->addStretch(1);

  // Uses the same list as rgBusinessTypeEdit, because SetOtherSelectors copies the index from one
  // selector to the others.
  rgBusinessType = Named<ui::RadioGroup>("rgBusinessType", "Business Type", ui::Items(kBusinessTypes), 1);
  rgBusinessType->SetItemIndex(0);
  auto* business = new QVBoxLayout;
  business->addWidget(rgBusinessType);
  business->addStretch(1);

  // What the request sends, from the connection settings: shown, not typed into.
  ReportUserName = ReadOnlyEdit("ReportUserName");
  ReportPassword = ReadOnlyEdit("ReportPassword");
  // The echo mode changes only what is drawn; text() still returns the characters themselves.
  ReportPassword->setEchoMode(QLineEdit::Password);
  ReportSiteID = ReadOnlyEdit("ReportSiteID");
  StartDate = NamedDatePicker("StartDate");
  EndDate = NamedDatePicker("EndDate");
  BatchID = Named<QLineEdit>("BatchID");
  GatewayID = Named<QLineEdit>("GatewayID");
  MaxRecords = Named<QLineEdit>("MaxRecords");
  auto* inputs = Compact(new QFormLayout);
  inputs->setContentsMargins(0, 0, 0, 0);
  inputs->addRow(Caption("User Name"), ReportUserName);
  inputs->addRow(Caption("Password"), ReportPassword);
  inputs->addRow(Caption("Site ID"), ReportSiteID);
  inputs->addRow(Caption("Start Date"), StartDate);
  inputs->addRow(Caption("End Date"), EndDate);
  inputs->addRow(Caption("Batch ID"), BatchID);
  inputs->addRow(Caption("Gateway ID"), GatewayID);
  inputs->addRow(Caption("Max Records"), MaxRecords);

  cbSearchFields = DropDown("cbSearchFields", ui::Items(kSearchFields));
  cbSearchFields->SetItemIndex(0);
  edtSearchData = Named<QLineEdit>("edtSearchData");
  btnAddSearchXML = Named<QPushButton>("btnAddSearchXML", "&Add Search XML");
  // The list is the only store of the search criteria: SearchXml reads them back from its items,
  // and clearing it drops them.
  lbSearchXML = Named<QListWidget>("lbSearchXML");
  lbSearchXML->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbSearchXML->setToolTip("Double click to clear Search XML");
  // The list takes the height the other columns leave: showing it must not grow the page.
  lbSearchXML->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  btnClear = Named<QPushButton>("btnClear", "&Clear Search XML");
  btnClear->setToolTip("Clear Search XML");
  Label41 = NamedCaption("Label41", "Tran Type");
  // The type selected here goes into the search document beside the criteria, even when the list
  // has none.
  cbTranType = DropDown("cbTranType", ui::Items(kTransactionTypeFilter));
  cbTranType->SetItemIndex(0);
  auto* search = Compact(new QGridLayout);
  search->setContentsMargins(0, 0, 0, 0);
  search->addWidget(cbSearchFields, 0, 0);
  search->addWidget(edtSearchData, 0, 1);
  search->addWidget(btnAddSearchXML, 1, 0);
  search->addWidget(btnClear, 1, 1);
  // Row 2, column 0, spanning one row and both columns.
  search->addWidget(lbSearchXML, 2, 0, 1, 2);
  search->addWidget(Label41, 3, 0);
  search->addWidget(cbTranType, 3, 1);

  btnRequest = Named<QPushButton>("btnRequest", "&Request");
  btnTerminate = Named<QPushButton>("btnTerminate", "&Terminate");
  // There is nothing to stop yet; btnRequestClick enables it just before the request goes out.
  btnTerminate->setEnabled(false);
  Label44 = NamedCaption("Label44", "Transactions:");
  // Empty until FinishReportRequest writes the first count.
  Label45 = NamedCaption("Label45", "");
  auto* actions = new QHBoxLayout;
  actions->addWidget(btnRequest);
  actions->addWidget(btnTerminate);
  actions->addSpacing(12);
  actions->addWidget(Label44);
  actions->addWidget(Label45);
  actions->addStretch(1);

  auto* columns = new QHBoxLayout;
  columns->addLayout(reports);
  columns->addLayout(business);
  // Inputs and search share the spare width equally, while the two columns of radio groups get no
  // stretch.
  columns->addLayout(inputs, 1);
  columns->addLayout(search, 1);

  auto* page = Compact(new QVBoxLayout(tsReports));
  page->addLayout(url);
  // The columns take the spare height, so the address row stays at the top and the buttons at the
  // bottom.
  page->addLayout(columns, 1);
  page->addLayout(actions);
  return tsReports;
}

}  // namespace kavron
