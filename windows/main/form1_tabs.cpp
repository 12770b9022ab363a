// The main window's start-up and the reactions that keep its tabs consistent.
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include "core/transaction_types.h"
#include "ui/combo_box.h"
#include "ui/control_builders.h"
#include "ui/date_picker.h"
#include "ui/desktop_close_request.h"
#include "ui/documents_folder.h"
#include "ui/guarded.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/string_grid.h"
#include "windows/import/frm_cc_import.h"
#include "windows/log_viewer/frm_log_viewer.h"
#include "windows/main/form1.h"

namespace kavron {
namespace {

constexpr const char* kProductTitle = "KAVRON - Example client of the Kavron gateway by SOAP or HTTPRIO";
constexpr const char* kTestTrack =
    "%B4012000033330026^FDMS TEST CARD/VISA^491210054321000000000000000 150A?;"
    "4012000033330026=49121011000012345678?";

}  // namespace

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  ui::RunGuarded(this, [this] { FormShow(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (ui::HandlerRunning()) {
    event->ignore();
    CloseWhenHandlersEnd();
    return;
  }
  // The import windows close first (each says where its flagged lines are saved); one
  // that refuses keeps the program open.
  for (TfrmccImport* window : findChildren<TfrmccImport*>(Qt::FindDirectChildrenOnly)) {
    if (window->isVisible() && !window->close()) {
      event->ignore();
      return;
    }
  }
  // A failed save keeps the window open, so that the settings are not lost.
  event->setAccepted(ui::RunGuarded(this, [this] { FormClose(); }));
}

void TForm1::CloseForStopSignal() {
  for (TfrmccImport* window : findChildren<TfrmccImport*>(Qt::FindDirectChildrenOnly)) window->StopRun();
  close();
}

bool TForm1::nativeEvent(const QByteArray& event_type, void* message, qintptr* result) {
  // The desktop's close request reaches closeEvent only while no modal box is up: Qt
  // drops it under the error box of a handler (where a request held during a call
  // comes out). Seen here, it waits for the handler's end like any other.
  if (ui::HandlerRunning() && ui::IsDesktopCloseRequest(event_type, message)) CloseWhenHandlersEnd();
  return QMainWindow::nativeEvent(event_type, message, result);
}

void TForm1::CloseWhenHandlersEnd() {
  if (close_waiting_) return;
  close_waiting_ = true;
  ui::WhenHandlersEnd([window = QPointer<TForm1>(this)] {
    if (window == nullptr) return;
    window->close_waiting_ = false;
    window->close();
  });
}

void TForm1::FormShow() {
  // A settings file that cannot be read is reported, and the window starts with the defaults.
  ui::RunGuarded(this, [this] { LoadSettingsIntoWindow(); });

  const QDateTime now = environment_.now();
  MaxRecords->setText("0");
  StartDate->setDate(now.date());  // the pickers keep their time of day
  EndDate->setDate(now.date());

  Panel2->hide();
  Panel1->hide();
  cbUseKavronDLL->hide();
  setWindowTitle(kProductTitle);

  SaveDialog.InitialDir = ui::DocumentsFolder();

  const int year = now.date().year();
  for (int y = year - 5; y <= year + 50; ++y) cbExpireYear->addItem(QString::number(y));
  cbExpireYear->SetItemIndex(cbExpireYear->findText(QString::number(year)));
  cbExpireMonth->SetItemIndex(cbExpireMonth->findText(QString("%1").arg(now.date().month(), 2, 10, QChar('0'))));

  for (QWidget* control : SearchControls()) control->hide();
  StopRequested = false;
  mnuShowRequestPanel->setEnabled(false);
  ReplyCount = 0;
  ReportOverride = -1;
  log().Clear();
  Label2->hide();
  edtStayDuration->hide();
  SetupTranTypes();
}

void TForm1::SetupTranTypes() {
  cbTransactionType->clear();
  const auto types = OfferedTransactionTypes(cbxPaymentMethod->ItemIndex(), rgTranBusinessType->ItemIndex());
  cbTransactionType->addItems(ui::Items(types));
  cbTransactionType->SetItemIndex(types.empty() ? -1 : 0);
}

void TForm1::cbxPaymentMethodCloseUp() { SetupTranTypes(); }

void TForm1::rgTranBusinessTypeClick() {
  const int i = rgTranBusinessType->ItemIndex();
  HideResponseGrid();
  HideAndEmptyResultGrid();
  Label2->hide();
  edtStayDuration->hide();
  edtStayDuration->clear();
  if (i == kHotel || i == kAutoRental) {
    Label2->setText(i == kHotel ? "Stay Days" : "Rental Days");
    Label2->show();
    edtStayDuration->show();
  }
  SetOtherSelectors(rgTranBusinessType, i);
  ShowProfile(i);
  SetupTranTypes();
}

void TForm1::pcTransactionsChange() {
  const int page = pcTransactions->currentIndex();
  if (page == kConfigurationPage) HideAndEmptyResultGrid();
  Panel2->hide();
  StopRequested = false;
  CloseBatchMode = page == kCloseBatchPage;
  HideResponseGrid();
  Label45->clear();
}

void TForm1::mnuHideRequestPanelClick() {
  TabControl1->hide();
  mnuHideRequestPanel->setEnabled(false);
  mnuShowRequestPanel->setEnabled(true);
}

void TForm1::mnuShowRequestPanelClick() {
  TabControl1->show();
  mnuShowRequestPanel->setEnabled(false);
  mnuHideRequestPanel->setEnabled(true);
}

void TForm1::btnSwipeClick() { TrackData->setText(kTestTrack); }

void TForm1::cbkAllowDuplicatesClick() { cbSaleDuplicates->setChecked(cbkAllowDuplicates->isChecked()); }

void TForm1::ViewLog1Click() { log_viewer_->ShowOrRaise(this); }

void TForm1::HideResponseGrid() {
  ResponseGrid->SetVisible(false);
  Panel1->hide();
  ReplyCount = 0;
}

void TForm1::HideAndEmptyResultGrid() {
  ResultGrid->SetVisible(false);
  ResultGrid->ClearCells();
  ResultGrid->clearSelection();  // the transaction selected is no longer listed
}

}  // namespace kavron
