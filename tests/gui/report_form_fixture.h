#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "core/report_list.h"
#include "gateway_form_fixture.h"
#include "ui/date_picker.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/string_grid.h"

namespace kavron::testing {

// The main window on its Reports page against the sandbox: Request URL the sandbox's
// HTTPS reports endpoint, the date pickers from today to tomorrow (the sandbox's
// transactions are made now, and a test that runs over midnight makes some tomorrow),
// the raw path.
class ReportFormTest : public GatewayFormTest {
 protected:
  void SetUp() override {
    GatewayFormTest::SetUp();
    TForm1& f = form();
    f.RequestUrl->setText(QString::fromStdString(sandbox_.HttpsReportsUrl()));
    f.StartDate->setDate(QDate::currentDate());
    f.EndDate->setDate(QDate::currentDate().addDays(1));
    f.pcTransactions->setCurrentIndex(TForm1::kReportsPage);
  }

  // A transaction through the window's submission, card and amount given, expiry 12/2099,
  // duplicates allowed. The sandbox numbers gate ids from 100001 in the order made.
  static TransactionInputs Inputs(const std::string& type, const std::string& card, const std::string& amount) {
    TransactionInputs in;
    in.transaction_type = type;
    in.card_number = card;
    in.expiry_month = "12";
    in.expiry_year = "2099";
    in.amount = amount;
    in.allow_duplicates = true;
    return in;
  }
  void Transact(const std::string& type, const std::string& card, const std::string& amount) {
    form().process_Transaction(Inputs(type, card, amount));
  }
  void CloseBatch() { form().DoCloseBatch(); }

  // Selects report and presses Request.
  void RunReport(Report report) {
    form().rgRequestReports->SetItemIndex(report);
    Click(form().btnRequest);
  }

  // Clicks a row of the result grid (row 1: the first record), as the operator selects it.
  void ClickRow(int row) {
    ui::StringGrid* grid = form().ResultGrid;
    grid->SyncView();
    const QRect cell = grid->visualRect(grid->model()->index(row - grid->FixedRows(), 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }

  // Opens grid's context menu over row (1: the first below the header) as a right click
  // does; the menu shown, nullptr when none came up.
  static QMenu* OpenContextMenu(ui::StringGrid* grid, int row) {
    grid->SyncView();
    const QPoint at = grid->visualRect(grid->model()->index(row - grid->FixedRows(), 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  // The items a menu shows, in order, "-" for a separator.
  static std::vector<std::string> ShownItems(const QMenu* menu) {
    std::vector<std::string> items;
    for (const QAction* action : menu->actions()) {
      if (action->isVisible()) items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    return items;
  }

  // The header row of the result grid.
  std::vector<std::string> Header() { return Cells(*form().ResultGrid).at(0); }
  std::string Listed() { return form().Label45->text().toStdString(); }
  std::string Status() { return form().Panel2->Caption().toStdString(); }

  // The popup menu items that the result grid offers: none without a popup menu.
  std::vector<std::string> OfferedItems() {
    std::vector<std::string> items;
    if (form().ResultGrid->PopupMenu() == nullptr) return items;
    for (const QAction* action : form().PopupMenu1->actions()) {
      if (action->isVisible()) items.push_back(action->text().toStdString());
    }
    return items;
  }

  // The texts of the message boxes shown since the last call, and the icon of the last.
  std::vector<std::string> NewMessages() {
    const std::vector<std::string> all = Messages(dialogs_);
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(messages_seen_), all.end());
    messages_seen_ = all.size();
    return fresh;
  }
  ui::Dialogs::Icon LastIcon() const { return dialogs_.Asked(ScriptedDialogs::Kind::Message).back().icon; }

  // The requests of one operation that the sandbox received, oldest first.
  std::vector<sandbox::SoapRequest> Received(const std::string& operation) const {
    std::vector<sandbox::SoapRequest> requests;
    for (const sandbox::ReceivedRequest& received : sandbox_.Received()) {
      sandbox::SoapRequest request = sandbox::ReadSoapRequest(received.body);
      if (request.operation == operation) requests.push_back(std::move(request));
    }
    return requests;
  }

 private:
  std::size_t messages_seen_ = 0;
};

}  // namespace kavron::testing
