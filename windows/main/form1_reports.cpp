// The main window's report requests: the Reports tab's handlers, the result grid's
// popup menu per report and the finishing of every request.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <array>
#include <exception>

#include "core/report_request.h"
#include "services/reports_contract.h"
#include "ui/date_picker.h"
#include "ui/guarded.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/status_message.h"
#include "ui/string_grid.h"
#include "windows/main/control_text.h"
#include "windows/main/form1.h"
#include "windows/main/form1_gateway_host.h"
#include "windows/main/reenable_on_exit.h"

namespace kavron {

namespace {

constexpr const char* kResultGridHint = "Select a transaction then Right click mouse for options";

QString RecordsListed(int count) {
  return count == 1 ? QStringLiteral("1 record listed.") : QStringLiteral("%1 records listed.").arg(count);
}

// An error's message up to its first line end.
QString FirstLine(const char* message) { return QString::fromUtf8(message).section(u'\n', 0, 0); }

// Takes the date and time fields as the picker holds them, with no time zone conversion. The time
// of day is included although the picker displays only the date.
xml::LocalDateTime PickerValue(const ui::DatePicker* picker) {
  const QDateTime value = picker->DateTime();
  const QDate date = value.date();
  const QTime time = value.time();
  return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec()};
}

}  // namespace

// Needs the controls of both tabs and the menu's actions to exist already. The closing
// EnableReportInputs makes the inputs fit the report selected at the start, before there has been
// a click.
void TForm1::ConnectReportHandlers() {
  using ui::ConnectGuarded;
  ConnectGuarded(btnRequest, &QPushButton::clicked, this, &TForm1::btnRequestClick);
  ConnectGuarded(btnTerminate, &QPushButton::clicked, this, &TForm1::btnTerminateClick);
  // Terminate has to stay usable while a request waits for its answer, since btnTerminateClick is
  // what gives up that wait.
  network_wait_.LetThrough(btnTerminate);
  ConnectGuarded(rgRequestReports, &ui::RadioGroup::Click, this, &TForm1::rgRequestReportsClick);
  ConnectGuarded(rgReportURL, &ui::RadioGroup::Click, this, &TForm1::rgReportURLClick);
  ConnectGuarded(btnAddSearchXML, &QPushButton::clicked, this, &TForm1::btnAddSearchXMLClick);
  ConnectGuarded(btnClear, &QPushButton::clicked, this, &TForm1::btnClearClick);
  ConnectGuarded(mnuVoid, &QAction::triggered, this, &TForm1::mnuVoidClick);
  ConnectGuarded(mnuCredit, &QAction::triggered, this, &TForm1::mnuCreditClick);
  ConnectGuarded(mnuForce, &QAction::triggered, this, &TForm1::mnuForceClick);
  ConnectGuarded(mnuReversal, &QAction::triggered, this, &TForm1::mnuReversalClick);
  ConnectGuarded(mnuGetClosedBatchTransactions, &QAction::triggered, this, &TForm1::mnuGetClosedBatchTransactionsClick);
  // The credentials shown are those the next request sends.
  connect(ClientID, &QLineEdit::textChanged, ReportUserName, &QLineEdit::setText);
  // textChanged is emitted for setText as well as for typing, so a profile put into the edits by
  // ShowProfile arrives here too.
  connect(PasswordID, &QLineEdit::textChanged, ReportPassword, &QLineEdit::setText);
  connect(SiteID, &QLineEdit::textChanged, ReportSiteID, &QLineEdit::setText);
  EnableReportInputs();
}

// Empties the grid, sends the report and then leaves the grid, buttons and status line in a
// finished state, whether the request succeeds, is stopped or throws. It also runs without a click
// on Request: RunFollowUpAction and the batch drill-down call it.
void TForm1::btnRequestClick() {
  // Cleared first, or a Terminate from the previous request would count against this one.
  StopRequested = false;
  btnTerminate->setEnabled(false);
  const auto selected = static_cast<Report>(rgRequestReports->ItemIndex());
  // Must run before ReportOverride is read below, because the layout of some reports clears it.
  PrepareResultGridMenu(selected);

  ResultGrid->SetVisible(false);
  Panel2->SetCaption("Waiting for requested data...");
  Panel2->show();
  // Draws the caption at once; an ordinary update would wait for the next pass of the event loop.
  Panel2->repaint();
  const ReenableOnExit enable_request(btnRequest);  // the finishing enables it too

  ResultGrid->ClearCells();
  ResultGrid->clearSelection();  // the transaction selected is no longer listed
  // One header row and one empty row below it, until the answer fills the grid.
  ResultGrid->SetRowCount(2);
  ResultGrid->SetColCount(1);
  ResultGrid->SetFixedRows(1);

  // The override, where one is set, replaces the report sent but not the selected one, and both go
  // to RequestReport. The value -1 means no override.
  const auto sent = ReportOverride != -1 ? static_cast<Report>(ReportOverride) : selected;
  // An override serves one request; the next one sends the selected report again.
  ReportOverride = -1;

  // With kPassword an unreadable KEY is not asked for, only an unreadable password.
  FormGatewayHost host(*this, FormGatewayHost::Sends::kPassword);
  const QString report = QString::fromUtf8(kReportNames.at(sent).data());
  try {
    // The connection settings first: a password asked for again there goes into the inputs.
    const CallOptions options = ReportCallOptions(host.Connection(), Text(RequestUrl));
    CopyReportCredentials();
    ReportInputs inputs;
    inputs.user_name = ReportUser;
    inputs.password = ReportPass;
    inputs.site_id = ReportSite;
    inputs.start_date = PickerValue(StartDate);
    inputs.end_date = PickerValue(EndDate);
    inputs.batch_id = Text(BatchID);
    inputs.gateway_id = Text(GatewayID);
    inputs.max_records = Text(MaxRecords);
    inputs.record_count_only = rgRecCountOnly->ItemIndex() == 0;  // "Yes"
    inputs.search_document = SearchXml();
    // Terminate gives up the wait for the answer too.
    btnTerminate->setEnabled(true);
    gateway_.RequestReport(host, selected, sent, inputs, options);
  } catch (const std::exception& error) {
    // The grid is finished before the status line is written, so the window is usable again when
    // the error is passed on by the throw below.
    btnTerminate->setEnabled(false);
    FinishReportRequest();
    StatusText->Show(report + " failed at " + TimeNow() + ": " + FirstLine(error.what()));
    throw;
  }
  const int listed = FinishReportRequest();
  // The error answer is tested first: a request that had one and was also terminated is reported
  // as an error.
  if (host.ErrorAnswerShown()) {
    StatusText->Show(report + " ended at " + TimeNow() + ": the gateway answered with an error.");
  } else if (StopRequested) {
    StatusText->Show(report + " stopped by Terminate at " + TimeNow() + ": " + RecordsListed(listed));
  } else {
    StatusText->Show(report + " ended at " + TimeNow() + ": " +
                     (listed > 0 ? RecordsListed(listed) : "no data found."));
  }
}

// Menu and hint are taken away first, so a report without popup items does not keep those of the
// report before it.
void TForm1::PrepareResultGridMenu(Report report) {
  ResultGrid->SetPopupMenu(nullptr);
  ResultGrid->setToolTip(QString());
  const ReportLayout& layout = kReportLayouts.at(report);
  if (layout.popup_items != 0) {
    // The position in this array is the item number that Offers tests: 0 is mnuVoid, 2 is mnuForce
    // and 4 is mnuGetClosedBatchTransactions. Reordering it would show the wrong actions.
    const std::array<QAction*, kPopupItemCount> items = {mnuVoid, mnuCredit, mnuForce, mnuReversal,
                                                         mnuGetClosedBatchTransactions};
    for (int item = 0; item < kPopupItemCount; ++item) {
      items[static_cast<std::size_t>(item)]->setVisible(Offers(layout.popup_items, item));
    }
    ResultGrid->SetPopupMenu(PopupMenu1);
    ResultGrid->setToolTip(kResultGridHint);
  }
  if (layout.clears_report_override) ReportOverride = -1;
}

// Returns the number of records listed, or 0 when the grid has no row below its header. The result
// grid is shown only when RowCount is above 1, so a header alone gives "No data found".
int TForm1::FinishReportRequest() {
  Label45->setText("0");
  const int listed = FinishResultGrid(*ResultGrid);
  if (ResultGrid->RowCount() > 1) {
    Panel2->SetCaption(QString());
    ResultGrid->SetVisible(true);
    Label45->setText(QString::number(listed));
  } else {
    Panel2->SetCaption("No data found");
    ResultGrid->SetVisible(false);
  }
  Panel2->show();
  btnRequest->setEnabled(true);
  return ResultGrid->RowCount() > 1 ? listed : 0;
}

// What both grids show belongs to the report selected before, so they are cleared.
void TForm1::rgRequestReportsClick() {
  HideAndEmptyResultGrid();
  HideResponseGrid();
  const bool search = rgRequestReports->ItemIndex() == kSearchTransactions;
  for (QWidget* control : SearchControls()) control->setVisible(search);
  EnableReportInputs();
}

// Disabling an input does not empty it: btnRequestClick still copies its value into the report's
// inputs.
void TForm1::EnableReportInputs() {
  using namespace services;
  const auto report = static_cast<Report>(rgRequestReports->ItemIndex());
  ReportSiteID->setEnabled(ReportReads(report, kSiteIDField));
  StartDate->setEnabled(ReportReads(report, kStartDateField));
  EndDate->setEnabled(ReportReads(report, kEndDateField));
  BatchID->setEnabled(ReportReads(report, kBatchIDField));
  GatewayID->setEnabled(ReportReads(report, kGatewayIDField));
  MaxRecords->setEnabled(ReportReads(report, kMaxRecordsField));
  rgRecCountOnly->setEnabled(ReportReads(report, kRecordCountOnlyField));
}

// Item 0 is "SSL". The stored address replaces whatever was typed into RequestUrl.
void TForm1::rgReportURLClick() {
  RequestUrl->setText(QString::fromStdString(rgReportURL->ItemIndex() == 0 ? ReportUrlSsl : ReportUrlPlain));
}

// Stops a request at either stage: the flag is seen by the code working through the records, by
// way of the host's StopRequested.
void TForm1::btnTerminateClick() {
  StopRequested = true;
  btnTerminate->setEnabled(false);
  network_wait_.GiveUp();  // while the request waits for its answer
}

}  // namespace kavron
