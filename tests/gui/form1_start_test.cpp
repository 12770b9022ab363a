// The main window at start-up and the reactions that keep its tabs consistent.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include "core/settings.h"
#include "form1_fixture.h"
#include "log/log.h"
#include "ui/combo_box.h"
#include "ui/date_picker.h"
#include "ui/numeric_field.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/string_grid.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The texts come back in list order, so the tests check the order of the choices as well as their
// wording.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

QStringList Items(const ui::RadioGroup* group) {
  QStringList items;
  for (int i = 0; i < group->Count(); ++i) items << group->Button(i)->text();
  return items;
}

// Converted to std::string so that a failed match prints readable text and the lists compare
// directly with the expected vectors.
std::vector<std::string> Std(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& item : list) out.push_back(item.toStdString());
  return out;
}

// Opens and closes the drop-down list, as the operator does with the mouse.
void OpenAndClose(ui::ComboBox* box) {
  // The window refreshes the transaction types when the payment method list closes, not when its
  // selection changes. A test that changes the method needs this pair before it looks at the
  // types.
  box->showPopup();
  box->hidePopup();
}

// The position in this list is the number the tests pass to Button() and SetItemIndex(): 0 is
// Retail, 4 is Hotel and 5 is Auto Rental.
const std::vector<std::string> kBusinessTypes = {"Retail",     "Restaurant", "Mail Order/Direct Marketing",
                                                 "e-Commerce", "Hotel",      "Auto Rental"};

using Form1Start = Form1Test;

TEST_F(Form1Start, TransactionsTabStartsOnRetailCreditCardSale) {
  TForm1& f = Show();
  EXPECT_EQ(f.pcTransactions->currentIndex(), 0);
  ASSERT_EQ(f.pcTransactions->count(), 4);
  EXPECT_EQ(f.pcTransactions->tabText(0), "Transactions");
  EXPECT_EQ(f.pcTransactions->tabText(1), "Close Batch");
  EXPECT_EQ(f.pcTransactions->tabText(2), "Reports");
  EXPECT_EQ(f.pcTransactions->tabText(3), "Connection Configuration");
  // Ties the page number to the page itself; the other tests switch pages by number.
  EXPECT_EQ(f.pcTransactions->widget(1), f.tabCloseBatch);

  EXPECT_THAT(Std(Items(f.rgTranBusinessType)), ElementsAreArray(kBusinessTypes));
  EXPECT_EQ(f.rgTranBusinessType->ItemIndex(), 0);
  EXPECT_THAT(Std(Items(f.cbxPaymentMethod)),
              ElementsAre("Credit Card", "Check", "Gift Card", "Loyalty Card", "EBT Card"));
  EXPECT_EQ(f.cbxPaymentMethod->currentText(), "Credit Card");
  EXPECT_THAT(Std(Items(f.cbTransactionType)), ElementsAre("Sale", "Auth", "Force", "Void", "Credit"));
  EXPECT_EQ(f.cbTransactionType->currentText(), "Sale");
  // isVisibleTo() asks whether the control would show if the window did, so it reports the
  // control's own state relative to the window rather than what is on screen.
  EXPECT_FALSE(f.Label2->isVisibleTo(&f));
  EXPECT_FALSE(f.edtStayDuration->isVisibleTo(&f));
  EXPECT_EQ(f.SaleAmount->text(), "");
  EXPECT_FALSE(f.cbSaleDuplicates->isChecked());
  EXPECT_EQ(f.btnSubmit->text(), "&Submit");
  EXPECT_EQ(f.btnCloseBatch->text(), "&Close Batch");

  EXPECT_THAT(Std(Items(f.cbState)), ElementsAre("AB>Alberta", "AK>Alaska", "AR>Arkansas", "AZ>Arizona",
                                                 "BC>British Columbia", "CA>California", "FL>Florida", "MI>Michigan",
                                                 "NV>Nevada", "ON>Ontario", "QC>Quebec", "UT>Utah"));
  EXPECT_EQ(f.cbState->currentText(), "");
  // No state is preselected: the text is empty and the index is -1, whereas the country starts on
  // its first item.
  EXPECT_EQ(f.cbState->ItemIndex(), -1);
  EXPECT_THAT(Std(Items(f.cbCountry)), ElementsAre("US>United States", "CA>Canada"));
  EXPECT_EQ(f.cbCountry->currentText(), "US>United States");
}

TEST_F(Form1Start, ExpiryListsFollowTheDate) {
  // 15 March 2031: the years run from 2026 to 2081, 2031 and "03" selected.
  TForm1& f = Show();
  // Five years back and fifty ahead of the current one, both ends included: 2031 - 5 = 2026, 2031
  // + 50 = 2081, and 2081 - 2026 + 1 = 56 items.
  ASSERT_EQ(f.cbExpireYear->count(), 56);
  EXPECT_EQ(f.cbExpireYear->itemText(0), "2026");
  EXPECT_EQ(f.cbExpireYear->itemText(55), "2081");
  EXPECT_EQ(f.cbExpireYear->currentText(), "2031");
  EXPECT_EQ(f.cbExpireMonth->count(), 12);
  EXPECT_EQ(f.cbExpireMonth->itemText(0), "01");
  EXPECT_EQ(f.cbExpireMonth->itemText(11), "12");
  // Months are two-digit texts, so March is "03" and not "3".
  EXPECT_EQ(f.cbExpireMonth->currentText(), "03");
}

TEST_F(Form1Start, PanelsGridsAndMenuAtStart) {
  TForm1& f = Show();
  EXPECT_TRUE(f.TabControl1->isVisible());
  EXPECT_FALSE(f.Panel1->isVisible());
  EXPECT_FALSE(f.Panel2->isVisible());
  EXPECT_FALSE(f.cbUseKavronDLL->isVisibleTo(&f));
  // Only the start of the title is checked; the rest may change without breaking the test.
  EXPECT_EQ(f.windowTitle().left(6), "KAVRON");
  for (const ui::StringGrid* grid : {f.ResultGrid, f.ResponseGrid}) {
    SCOPED_TRACE(grid->objectName().toStdString());
    // An empty grid still has two rows, the fixed heading and one blank row below it, so Cell(0,
    // 1) can be read even when there is no data.
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
  }
  EXPECT_EQ(f.ResultGrid->PopupMenu(), f.PopupMenu1);
  EXPECT_EQ(f.ResponseGrid->PopupMenu(), nullptr);  // the follow-up items act on the result grid's rows
  QStringList popup;
  for (const QAction* action : f.PopupMenu1->actions()) popup << action->text();
  EXPECT_THAT(Std(popup), ElementsAre("Void", "Credit", "Force", "Reversal", "Get Closed Batch Transactions"));

  struct Item {
    QAction* action;
    const char* text;
    bool enabled;
  };
  // The request panel is shown at start, so Hide is enabled and Show is not. The doubled "&&" is
  // how Qt writes a plain ampersand in a menu text; a single one marks the mnemonic.
  const Item items[] = {
      {f.mnuHideRequestPanel, "&Hide Request Panel", true},
      {f.mnuShowRequestPanel, "&Show Request Panel", false},
      {f.ViewLog1, "&View Log", true},
      {f.mnuImportProcessBatches, "&Import && Process Batches", true},
      {f.mnuDelimitedFormat, "&Delimited Format", true},
      {f.mnuFreeFormFormat, "&Free Form Format", false},
      {f.mnuDefineImportStructure, "&Define Import Structure", false},
      {f.mnuGenerateTestData, "&Generate Test Data", true},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.text);
    EXPECT_EQ(item.action->text(), item.text);
    EXPECT_EQ(item.action->isEnabled(), item.enabled);
  }
  QStringList menus;
  for (const QAction* action : f.menuBar()->actions()) menus << action->text();
  EXPECT_THAT(Std(menus), ElementsAre("&Options", "&Utilities"));
}

TEST_F(Form1Start, ReportsTabAtStart) {
  TForm1& f = Show();
  EXPECT_EQ(f.MaxRecords->text(), "0");
  for (const ui::DatePicker* picker : {f.StartDate, f.EndDate}) {
    SCOPED_TRACE(picker->objectName().toStdString());
    // Both pickers start on the same moment, the test's fixed clock down to the millisecond, and
    // not on midnight or a day's end.
    EXPECT_EQ(picker->DateTime().toString(Qt::ISODateWithMs).toStdString(), "2031-03-15T11:00:27.359");
  }
  // The search controls stay hidden because the report selected at start is Open Batch, not Search
  // Transactions.
  for (const QWidget* control : f.SearchControls()) {
    SCOPED_TRACE(control->objectName().toStdString());
    EXPECT_FALSE(control->isVisibleTo(&f));
  }
  EXPECT_EQ(f.Label45->text(), "");
  EXPECT_EQ(f.Label44->text(), "Transactions:");
  EXPECT_EQ(f.RequestUrl->text().toStdString(), DefaultGeneralSettings().ReportUrlSsl);
  EXPECT_EQ(f.rgReportURL->ItemIndex(), 0);
  EXPECT_EQ(f.rgRequestReports->ItemIndex(), 0);
  EXPECT_THAT(Std(Items(f.rgRequestReports)), ElementsAre("Open Batch", "Batch History", "Closed Batch Transactions",
                                                          "Open Auths", "Transaction Details", "Search Transactions"));
  // Item 0 is "Yes", so item 1 means that a request asks for the records and not just their count.
  EXPECT_EQ(f.rgRecCountOnly->ItemIndex(), 1);
  EXPECT_EQ(f.rgBusinessType->ItemIndex(), 0);
  EXPECT_THAT(Std(Items(f.rgBusinessType)), ElementsAreArray(kBusinessTypes));
  // The report login is filled from the Retail profile: its client ID, its site ID and its empty
  // password.
  EXPECT_EQ(f.ReportUserName->text(), "1032");
  EXPECT_EQ(f.ReportSiteID->text(), "228226448");
  EXPECT_EQ(f.ReportPassword->text(), "");
  EXPECT_EQ(f.ReportPassword->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(f.btnRequest->isEnabled());
  EXPECT_FALSE(f.btnTerminate->isEnabled());
  EXPECT_EQ(f.cbSearchFields->currentText(), "cardnumber");
  EXPECT_EQ(f.cbSearchFields->count(), 14);
  EXPECT_EQ(f.cbTranType->currentText(), "ALL");
  EXPECT_EQ(f.cbTranType->count(), 14);
  EXPECT_EQ(f.lbSearchXML->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(Form1Start, ConfigurationTabAtStartWithoutSettingsFile) {
  TForm1& f = Show();
  const GeneralSettings defaults = DefaultGeneralSettings();
  struct Edit {
    QLineEdit* edit;
    std::string text;
  };
  // The general settings are compared with DefaultGeneralSettings(), while the Retail profile's
  // values are written out, so a change to that profile's defaults has to be made here as well.
  const Edit edits[] = {
      {f.Domain, defaults.ServerName},
      {f.ClientID, "1032"},
      {f.SiteID, "228226448"},
      {f.PriceID, "74"},
      {f.PasswordID, ""},
      {f.VersionID, "V1.0"},
      {f.ProductID, defaults.Product},
      {f.KeyID, ""},
      {f.RepURLSSL, defaults.ReportUrlSsl},
      {f.RepURL, defaults.ReportUrl},
      {f.TransUrl, defaults.TransUrlSsl},
      {f.CaBundle, ""},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.edit->objectName().toStdString());
    EXPECT_EQ(edit.edit->text().toStdString(), edit.text);
  }
  // Version and product cannot be typed over in the window; the edits only show what was loaded.
  EXPECT_TRUE(f.VersionID->isReadOnly());
  EXPECT_TRUE(f.ProductID->isReadOnly());
  EXPECT_EQ(f.PasswordID->echoMode(), QLineEdit::Password);
  EXPECT_EQ(f.KeyID->echoMode(), QLineEdit::Password);
  for (const QCheckBox* box :
       {f.cbkShowReqXML, f.cbkLogRequestXML, f.cbUseHTTPRIO, f.cbUseKavronDLL, f.cbkAllowDuplicates}) {
    SCOPED_TRACE(box->objectName().toStdString());
    EXPECT_FALSE(box->isChecked());
  }
  EXPECT_EQ(f.rgBusinessTypeEdit->ItemIndex(), 0);
  EXPECT_EQ(f.btnUpdate->text(), "U&pdate");  // Alt+U is the Utilities menu's
  EXPECT_FALSE(f.btnUpdate->icon().isNull());
}

TEST_F(Form1Start, WindowStateAtStart) {
  // A log with a line in it, emptied by the first show.
  ProgramWindows& w = windows();
  // The windows are created by hand instead of through Show(), because the log line has to be in
  // place before the main window is shown for the first time.
  w = CreateWindows(environment_);
  w.main->log().Append("left over");
  w.main->show();
  TForm1& f = *w.main;
  // The first show empties the log, so "left over" must be gone.
  EXPECT_TRUE(f.log().Lines().empty());
  EXPECT_EQ(f.ReplyCount, 0);
  EXPECT_EQ(f.ReportOverride, -1);
  EXPECT_FALSE(f.StopRequested);
  EXPECT_FALSE(f.CloseBatchMode);
  EXPECT_EQ(f.AmountColumn, 0);
  // The save dialog's start folder lies under the test's own folder, which shows that it follows
  // the environment passed in.
  EXPECT_EQ(f.SaveDialog.InitialDir.toStdString(), (folder_.path().toStdString() + "/home/Documents"));
  EXPECT_EQ(f.SaveDialog.DefaultExt, "ccdata");
  EXPECT_EQ(f.ReportUser, "1032");
  EXPECT_EQ(f.ReportPass, "");
  EXPECT_EQ(f.ReportSite, "228226448");
  EXPECT_EQ(f.ReportUrlSsl, DefaultGeneralSettings().ReportUrlSsl);
  EXPECT_EQ(f.ReportUrlPlain, DefaultGeneralSettings().ReportUrl);
  // The import window and the log viewer are created together with the main window but stay hidden
  // until asked for.
  EXPECT_FALSE(w.import->isVisible());
  EXPECT_FALSE(w.log_viewer->isVisible());
}

TEST_F(Form1Start, ViewLogShowsTheLogViewer) {
  TForm1& f = Show();
  f.ViewLog1->trigger();
  EXPECT_TRUE(windows().log_viewer->isVisible());
  // The addresses are compared: the viewer must show the very log the main window writes to, not a
  // copy of it.
  EXPECT_EQ(&f.log(), &windows().log_viewer->log());
}

// The types depend on payment method and business type together. Restaurant adds "Tipedit" to the
// Credit Card types, and Retail cuts the Check types down to "Checkver"; the other methods list
// the same types for each business.
TEST_F(Form1Start, TransactionTypesForEveryPaymentMethodAndBusinessType) {
  const std::vector<std::string> credit = {"Sale", "Auth", "Force", "Void", "Credit"};
  const std::vector<std::string> credit_restaurant = {"Sale", "Auth", "Force", "Void", "Credit", "Tipedit"};
  const std::vector<std::string> check_retail = {"Checkver"};
  const std::vector<std::string> check = {"Checkver", "Sale", "Void"};
  const std::vector<std::string> gift = {"Sale", "Activate", "Add", "Balance", "Deactivate", "Replace", "Void"};
  const std::vector<std::string> loyalty = {"Redem", "Activate", "Add", "Balance", "Deactivate", "Replace", "Void"};
  const std::vector<std::string> ebt = {"Sale", "Credit"};
  const std::vector<std::string> none = {};
  struct Row {
    int method;                                         // -1: typed by hand
    std::vector<std::vector<std::string>> by_business;  // Retail ... Auto Rental
  };
  const Row table[] = {
      {0, {credit, credit_restaurant, credit, credit, credit, credit}},
      {1, {check_retail, check, check, check, check, check}},
      {2, {gift, gift, gift, gift, gift, gift}},
      {3, {loyalty, loyalty, loyalty, loyalty, loyalty, loyalty}},
      {4, {ebt, ebt, ebt, ebt, ebt, ebt}},
      {-1, {none, none, none, none, none, none}},
  };
  TForm1& f = Show();
  // One window goes through all 36 combinations, so each step also shows that the list is replaced
  // and not added to.
  for (const Row& row : table) {
    for (int business = 0; business < 6; ++business) {
      SCOPED_TRACE("method " + std::to_string(row.method) + ", business " + std::to_string(business));
      f.rgTranBusinessType->SetItemIndex(business);
      if (row.method >= 0) {
        f.cbxPaymentMethod->SetItemIndex(row.method);
      } else {
        // A method typed by hand matches no item in the list and must leave the transaction types
        // empty.
        f.cbxPaymentMethod->setEditText("Voucher");
      }
      OpenAndClose(f.cbxPaymentMethod);
      const auto& expected = row.by_business[static_cast<std::size_t>(business)];
      EXPECT_THAT(Std(Items(f.cbTransactionType)), ElementsAreArray(expected));
      // The first type is selected after each refresh. With no types the text must be empty too,
      // rather than keep the type from the round before.
      EXPECT_EQ(f.cbTransactionType->currentText().toStdString(), expected.empty() ? "" : expected.front());
    }
  }
}

TEST_F(Form1Start, BusinessTypeChangeRefreshesTransactionTypes) {
  // Restaurant with Credit Card lists six types ending with "Tipedit"; Retail five.
  TForm1& f = Show();
  // A change of business type refreshes the types at once; no list has to be opened and closed
  // first, unlike with the payment method.
  f.rgTranBusinessType->Button(1)->click();
  EXPECT_EQ(f.cbTransactionType->count(), 6);
  EXPECT_EQ(f.cbTransactionType->itemText(5), "Tipedit");
  f.rgTranBusinessType->Button(0)->click();
  // Back on Retail the count falls from six to five, so "Tipedit" does not stay behind.
  EXPECT_EQ(f.cbTransactionType->count(), 5);
}

TEST_F(Form1Start, KeyboardChangeOfPaymentMethodWaitsForTheListToClose) {
  TForm1& f = Show();
  f.cbxPaymentMethod->setFocus();
  // On a closed combo box the Down key moves the selection without opening the list, so the text
  // changes while the event that refreshes the types has not come yet.
  QTest::keyClick(f.cbxPaymentMethod, Qt::Key_Down);  // to "Check", list closed
  EXPECT_EQ(f.cbxPaymentMethod->currentText(), "Check");
  EXPECT_EQ(f.cbTransactionType->count(), 5) << "still the Credit Card types";

  OpenAndClose(f.cbxPaymentMethod);
  EXPECT_THAT(Std(Items(f.cbTransactionType)), ElementsAre("Checkver"));

  // Closing the list without a change refreshes the list as well.
  f.cbTransactionType->SetItemIndex(-1);
  // The selection was cleared just before, and the payment method is the same, so only a refresh
  // can put "Checkver" back.
  OpenAndClose(f.cbxPaymentMethod);
  EXPECT_EQ(f.cbTransactionType->currentText(), "Checkver");
}

TEST_F(Form1Start, HotelAndAutoRentalShowTheStayField) {
  TForm1& f = Show();
  f.rgTranBusinessType->Button(4)->click();
  EXPECT_TRUE(f.Label2->isVisible());
  EXPECT_EQ(f.Label2->text(), "Stay Days");
  EXPECT_TRUE(f.edtStayDuration->isVisible());
  EXPECT_EQ(f.edtStayDuration->text(), "");

  f.edtStayDuration->setText("3");
  // Hotel and Auto Rental share the field but not its meaning. The label changes, and the "3"
  // typed as stay days must not be carried over as rental days.
  f.rgTranBusinessType->Button(5)->click();
  EXPECT_TRUE(f.Label2->isVisible());
  EXPECT_EQ(f.Label2->text(), "Rental Days");
  EXPECT_EQ(f.edtStayDuration->text(), "");

  f.edtStayDuration->setText("2");
  // Mail Order has no stay, so label and field are hidden. The field is emptied as well, so the
  // "2" does not linger in it unseen.
  f.rgTranBusinessType->Button(2)->click();
  EXPECT_FALSE(f.Label2->isVisible());
  EXPECT_FALSE(f.edtStayDuration->isVisible());
  EXPECT_EQ(f.edtStayDuration->text(), "");
}

// Both grids shown with content, as after a report and a reply.
void FillGrids(TForm1& f) {
  // Column 0, row 1 is the first cell below the fixed heading row.
  f.ResultGrid->SetCell(0, 1, "report row");
  f.ResponseGrid->SetCell(0, 1, "reply row");
  f.Panel2->show();
  f.ResultGrid->SetVisible(true);
  f.Panel1->show();
  f.ResponseGrid->SetVisible(true);
  // These take values they do not have at start, so a reset that misses one of them shows up in
  // the tests.
  f.ReplyCount = 3;
  f.StopRequested = true;
  f.Label45->setText("7");
}

TEST_F(Form1Start, PageChangeResetsTheReplySeries) {
  struct Case {
    int page;
    bool result_emptied;
    bool close_batch_mode;
  };
  // The window starts on page 0, and a tab widget reports only real changes, so page 0 comes last.
  // Page 1 switches close batch mode on and the others switch it off; page 3 alone empties the
  // result grid.
  const Case cases[] = {{1, false, true}, {2, false, false}, {3, true, false}, {0, false, false}};
  TForm1& f = Show();
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    // Filled again for each page, since the page before has reset these values.
    FillGrids(f);
    f.pcTransactions->setCurrentIndex(c.page);
    EXPECT_FALSE(f.Panel2->isVisible());
    EXPECT_FALSE(f.Panel1->isVisible());
    EXPECT_FALSE(f.ResponseGrid->Visible());
    EXPECT_EQ(f.ReplyCount, 0);
    EXPECT_FALSE(f.StopRequested);
    EXPECT_EQ(f.CloseBatchMode, c.close_batch_mode);
    EXPECT_EQ(f.Label45->text(), "");
    EXPECT_EQ(f.ResultGrid->Cell(0, 1), c.result_emptied ? "" : "report row");
    // Visible() can stay true while Panel2 is hidden: except on page 3, the report is kept with
    // its content and just not shown.
    EXPECT_EQ(f.ResultGrid->Visible(), !c.result_emptied);
  }
}

TEST_F(Form1Start, BusinessTypeChangeHidesBothGrids) {
  TForm1& f = Show();
  // The three selectors follow each other, so a change made on any of them has to clear the grids
  // in the same way.
  for (ui::RadioGroup* selector : {f.rgTranBusinessType, f.rgBusinessType, f.rgBusinessTypeEdit}) {
    SCOPED_TRACE(selector->objectName().toStdString());
    FillGrids(f);
    // The next item, wrapping from 5 to 0, is never the current one, so the call is always a real
    // change of type.
    selector->SetItemIndex((selector->ItemIndex() + 1) % 6);
    EXPECT_FALSE(f.Panel1->isVisible());
    EXPECT_FALSE(f.ResponseGrid->Visible());
    EXPECT_EQ(f.ReplyCount, 0);
    EXPECT_FALSE(f.ResultGrid->Visible());
    // Unlike most page changes, a change of business type also empties the result grid.
    EXPECT_EQ(f.ResultGrid->Cell(0, 1), "");
  }
}

TEST_F(Form1Start, HideAndShowRequestPanel) {
  TForm1& f = Show();
  // The result panel is hidden at start. It has to be shown, and the pending layout work done,
  // before its geometry can serve as the starting point.
  f.Panel2->show();
  QApplication::processEvents();
  const QRect start = f.Panel2->geometry();

  f.mnuHideRequestPanel->trigger();
  // Layouts are recalculated through posted events, so without this call the geometry read below
  // could still be the old one.
  QApplication::processEvents();
  EXPECT_FALSE(f.TabControl1->isVisible());
  EXPECT_FALSE(f.mnuHideRequestPanel->isEnabled());
  EXPECT_TRUE(f.mnuShowRequestPanel->isEnabled());
  EXPECT_EQ(f.Panel2->geometry().top(), 0) << "the result panel takes the request panel's space";
  EXPECT_GT(f.Panel2->height(), start.height());

  f.mnuShowRequestPanel->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(f.TabControl1->isVisible());
  EXPECT_TRUE(f.mnuHideRequestPanel->isEnabled());
  EXPECT_FALSE(f.mnuShowRequestPanel->isEnabled());
  // Showing the request panel again must bring back the exact rectangle, not just a similar
  // height.
  EXPECT_EQ(f.Panel2->geometry(), start);
}

TEST_F(Form1Start, SwipeFillsTheTestTrack) {
  TForm1& f = Show();
  // No card is needed: the button puts one fixed text in the field, checked here to the last
  // character.
  f.btnSwipe->click();
  EXPECT_EQ(f.TrackData->text(),
            "%B4012000033330026^FDMS TEST CARD/VISA^491210054321000000000000000 150A?;"
            "4012000033330026=49121011000012345678?");
}

TEST_F(Form1Start, SaleDuplicatesFollowsTheConfigurationBox) {
  TForm1& f = Show();
  // The link works one way. The configuration box sets the sale box, but a click on the sale box
  // leaves the configuration box as it is.
  f.cbkAllowDuplicates->click();
  EXPECT_TRUE(f.cbSaleDuplicates->isChecked());
  f.cbSaleDuplicates->click();  // on its own afterwards
  EXPECT_FALSE(f.cbSaleDuplicates->isChecked());
  EXPECT_TRUE(f.cbkAllowDuplicates->isChecked());
  // The sale box is already off here. It must take the new state of the configuration box; if it
  // were merely toggled, it would come on.
  f.cbkAllowDuplicates->click();
  EXPECT_FALSE(f.cbSaleDuplicates->isChecked());
}

TEST_F(Form1Start, AmountFieldTakesTheAmountPicture) {
  struct Case {
    const char* typed;
    const char* text;
  };
  // Up to seven digits fit before the point and two after it, and a key that does not fit is
  // dropped alone. So "12345678" loses its 8, "12.345" is cut to "12.34" and not rounded, "1a2"
  // keeps both digits, and "-5" loses its sign.
  const Case cases[] = {
      {"1234567.89", "1234567.89"},
      {"12345678", "1234567"},
      {"12.345", "12.34"},
      {"1a2", "12"},
      {"-5", "5"},
      {"0.5", "0.5"},
  };
  TForm1& f = Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    f.SaleAmount->clear();
    // Sent as single key presses, so the field judges each character against the text already
    // there.
    QTest::keyClicks(f.SaleAmount, c.typed);
    EXPECT_EQ(f.SaleAmount->text(), c.text);
  }
  // The loop ends on "0.5", which is the amount Value() has to return.
  EXPECT_DOUBLE_EQ(f.SaleAmount->Value(), 0.5);
}

// A mnemonic presses its button visibly: the click comes a moment later.
bool ClickedOnce(QSignalSpy& clicked) {
  // Waits only when no click has come yet; after an early click, wait() would sit out the full
  // second for another one. Two clicks already counted make the result false.
  if (clicked.count() == 0) clicked.wait(1000);
  return clicked.count() == 1;
}

// Mnemonics from the keyboard: Alt and the underlined letter press the button of the
// page shown; Alt+O and Alt+U open their menus on every page ("Update" takes Alt+P).
TEST_F(Form1Start, MnemonicsPressTheButtonsOfThePageShownAndOpenTheMenus) {
  TForm1& f = Show();
  // Qt matches mnemonics for the active window, so the window is activated and waited for before
  // the first key is sent.
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  struct Case {
    int page;
    QPushButton* button;
    Qt::Key key;
  };
  const Case cases[] = {
      {0, f.btnSubmit, Qt::Key_S},
      {1, f.btnCloseBatch, Qt::Key_C},
      {2, f.btnRequest, Qt::Key_R},
      {3, f.btnUpdate, Qt::Key_P},
  };
  // The menus are reached as the parents of actions they hold. The checks below stop the test if
  // an action has another kind of parent.
  const QMenu* options = qobject_cast<QMenu*>(f.mnuHideRequestPanel->parent());
  const QMenu* utilities = qobject_cast<QMenu*>(f.ViewLog1->parent());
  ASSERT_NE(options, nullptr);
  ASSERT_NE(utilities, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    // The page must be showing before the key is sent, because a mnemonic reaches only a button
    // that is visible.
    f.pcTransactions->setCurrentIndex(c.page);
    QSignalSpy clicked(c.button, &QPushButton::clicked);
    QTest::keyClick(&f, c.key, Qt::AltModifier);
    EXPECT_TRUE(ClickedOnce(clicked));
  }
  // The menus get a round of their own over all pages, to show that no button on any page takes
  // Alt+O or Alt+U away from them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    f.pcTransactions->setCurrentIndex(c.page);
    for (const auto& [key, menu] : {std::pair{Qt::Key_O, options}, std::pair{Qt::Key_U, utilities}}) {
      // The popup closed in the round before may have left the window inactive, so it is activated
      // again for each key.
      QApplication::setActiveWindow(&f);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
      QTest::keyClick(&f, key, Qt::AltModifier);
      // The menu opens a moment after the key, hence the wait of up to a second. The named capture
      // copies the structured binding, which C++17 does not let a lambda capture directly.
      EXPECT_TRUE(QTest::qWaitFor([menu = menu] { return QApplication::activePopupWidget() == menu; }, 1000))
          << menu->title().toStdString();
      // Closed even when the wrong menu came up, because an open popup would take the next key
      // press.
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
  }
}

TEST_F(Form1Start, EnterPressesUpdateOnTheConfigurationPage) {
  TForm1& f = Show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.pcTransactions->setCurrentIndex(3);
  f.SiteID->setFocus();
  QSignalSpy update(f.btnUpdate, &QPushButton::clicked);
  QTest::keyClick(f.SiteID, Qt::Key_Return);
  // Return presses the button directly, so the click is counted at once, without the wait a
  // mnemonic needs.
  EXPECT_EQ(update.count(), 1);

  f.pcTransactions->setCurrentIndex(0);
  f.CardNumber->setFocus();
  // The spy keeps counting across both pages, so a total that is still 1 means that Return on the
  // Transactions page did not press Update.
  QTest::keyClick(f.CardNumber, Qt::Key_Return);
  EXPECT_EQ(update.count(), 1) << "only while the page is shown";
}

}  // namespace
}  // namespace kavron::testing
