// The follow-up actions on a listed transaction against the sandbox: the question before
// each, the transaction each sends, the row it takes, the refusals, the refresh after a
// void or a force, and the drill-down from the batch history.
#include <gmock/gmock.h>

#include "report_form_fixture.h"
#include "sandbox/transaction_request.h"
#include "tests/support/transact_wire.h"
#include "ui/numeric_field.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = ScriptedDialogs::Kind;
using Rows = std::vector<std::vector<std::string>>;

class Form1FollowUp : public ReportFormTest {
 protected:
  void SetUp() override {
    ReportFormTest::SetUp();
    // The card data that goes with an action: the Transactions tab's, not the row's.
    form().CardNumber->setText("4111111111111111");
    form().txtCVV2->setText("123");
  }

  // The request documents of the PostXML requests the sandbox received, oldest first.
  std::vector<std::string> SentDocuments() {
    std::vector<std::string> documents;
    for (const sandbox::SoapRequest& request : Received("PostXML")) documents.push_back(*request.Field("XMLData"));
    return documents;
  }

  // Opens the result grid's popup menu over row and clicks item, as the operator does.
  void ChooseFromPopup(int row, QAction* item) {
    ClickRow(row);
    QMenu* menu = OpenContextMenu(form().ResultGrid, row);
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  }

  // The items of grid's context menu opened over row, the menu closed again.
  static std::vector<std::string> ContextMenuItems(ui::StringGrid* grid, int row) {
    QMenu* menu = OpenContextMenu(grid, row);
    if (menu == nullptr) return {"no menu"};
    std::vector<std::string> items = ShownItems(menu);
    menu->close();
    return items;
  }

  // The Yes and No questions asked so far.
  std::vector<ScriptedDialogs::Question> Questions() const { return dialogs_.Asked(Kind::YesNo); }

  // The void, credit, force or reversal document the action must send.
  static std::string ActionDocument(const std::string& type, const std::string& gate_id, const std::string& amount) {
    return "<request><transtype>" + type + "</transtype><amount>" + amount +
           "</amount><cardnumber>4111111111111111</cardnumber><expmonth></expmonth><expyear></expyear>"
           "<cardpresent>no</cardpresent><corporatecard>no</corporatecard><gateid>" +
           gate_id + "</gateid><allow_duplicates>no</allow_duplicates></request>";
  }
};

// Void on an approved open batch row sends the void of its gate id with the amount as
// the grid shows it, then the open batch is listed anew without it.
TEST_F(Form1FollowUp, VoidSendsTheRowsGateIdAndAmountThenListsTheOpenBatchAgain) {
  Transact("Sale", "4111111111111111", "10.00");  // 100001
  Transact("Sale", "4111111111111111", "10.05");  // 100002, declined
  Transact("Sale", "5555555555554444", "20.00");  // 100003
  TForm1& f = form();
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);
    RunReport(kOpenBatch);
    const std::string gate_id = typed ? "100003" : "100001";
    const int row = typed ? 2 : 1;  // after the raw void: 100002, 100003
    ASSERT_EQ(f.ResultGrid->Cell(0, row), gate_id);
    const std::size_t reports_before = Received("GetOpenBatch").size();

    ClickRow(row);
    EXPECT_EQ(f.SelectedRow, row);
    dialogs_.AnswerYes();
    f.mnuVoid->trigger();
    EXPECT_THAT(NewMessages(), IsEmpty());
    EXPECT_EQ(Questions().back().text.toStdString(),
              "Send a Void to the gateway?\r\n\r\nGate id: " + gate_id + "\r\nAmount: " + (typed ? "20.00" : "10.00"));
    EXPECT_EQ(SentDocuments().back(), ActionDocument("Void", gate_id, typed ? "          20.00" : "          10.00"));
    EXPECT_EQ(f.ResponseGrid->Cell(0, 1), "Approved");
    EXPECT_EQ(Received("GetOpenBatch").size(), reports_before + 1);
  }
  EXPECT_EQ(Cells(*f.ResultGrid).size(), 2u);
  EXPECT_EQ(f.ResultGrid->Cell(0, 1), "100002");  // the declined sale stays listed
  EXPECT_EQ(f.Label45->text(), "1");
  EXPECT_THAT(sandbox_.Site(kRetailSite).open_batch, IsEmpty());
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
}

// An action on a row whose approval flag is not "Y" (a declined transaction, the header
// row before any selection, a row beyond the list) shows its message and sends nothing.
TEST_F(Form1FollowUp, ActionsOnRowsThatAreNotApprovedAreRefused) {
  Transact("Sale", "4111111111111111", "10.05");  // declined
  Transact("Auth", "4111111111111111", "7.51");   // declined
  TForm1& f = form();
  const std::size_t sent = SentDocuments().size();

  RunReport(kOpenBatch);
  f.mnuVoid->trigger();  // SelectedRow 0: the header row
  EXPECT_THAT(NewMessages(), ElementsAre("Can not VOID a non-approved transaction"));
  EXPECT_EQ(LastIcon(), ui::Dialogs::Icon::Information);
  ClickRow(1);
  f.mnuVoid->trigger();
  EXPECT_THAT(NewMessages(), ElementsAre("Can not VOID a non-approved transaction"));

  RunReport(kSearchTransactions);
  ClickRow(2);
  ASSERT_EQ(f.ResultGrid->Cell(5, 2), "N");
  f.mnuCredit->trigger();
  f.mnuForce->trigger();
  f.mnuReversal->trigger();
  EXPECT_THAT(NewMessages(), ElementsAre("Can not CREDIT a non-approved transaction",
                                         "Can not Force a non-approved or non AUTH transaction",
                                         "Can not Force a non-approved or non AUTH transaction"));
  f.SelectedRow = 99;
  f.mnuCredit->trigger();
  EXPECT_THAT(NewMessages(), ElementsAre("Can not CREDIT a non-approved transaction"));
  EXPECT_EQ(SentDocuments().size(), sent);
  EXPECT_THAT(Questions(), IsEmpty());  // a refusal asks nothing
}

// Credit from the search list refunds a settled transaction; the list stays as it was.
TEST_F(Form1FollowUp, CreditLeavesTheListAsItWas) {
  Transact("Sale", "4111111111111111", "10.00");  // 100001
  CloseBatch();
  TForm1& f = form();
  RunReport(kSearchTransactions);
  const Rows listed = Cells(*f.ResultGrid);
  ClickRow(1);
  dialogs_.AnswerYes();
  f.mnuCredit->trigger();
  EXPECT_EQ(SentDocuments().back(), ActionDocument("Credit", "100001", "          10.00"));
  EXPECT_EQ(f.ResponseGrid->Cell(0, 1), "Approved");
  EXPECT_EQ(Cells(*f.ResultGrid), listed);
  EXPECT_EQ(Received("SearchTransactions").size(), 1u);
  EXPECT_EQ(sandbox_.Site(kRetailSite).open_batch.at(0).transtype, "Credit");
}

// Reversal and Force on an open authorisation: the reversal leaves the list, the force
// lists the open authorisations again.
TEST_F(Form1FollowUp, ReversalLeavesTheListForceListsItAgain) {
  Transact("Auth", "4111111111111111", "30.00");  // 100001
  Transact("Auth", "5555555555554444", "40.00");  // 100002
  TForm1& f = form();
  RunReport(kOpenAuths);
  const Rows listed = Cells(*f.ResultGrid);
  ASSERT_EQ(listed.size(), 3u);

  ClickRow(1);
  dialogs_.AnswerYes();
  f.mnuReversal->trigger();
  EXPECT_EQ(SentDocuments().back(), ActionDocument("Reversal", "100001", "          30.00"));
  EXPECT_EQ(Cells(*f.ResultGrid), listed);
  EXPECT_EQ(Received("GetOpenAuths").size(), 1u);

  ClickRow(2);
  dialogs_.AnswerYes();
  f.mnuForce->trigger();
  EXPECT_EQ(SentDocuments().back(), ActionDocument("Force", "100002", "          40.00"));
  EXPECT_EQ(Received("GetOpenAuths").size(), 2u);
  EXPECT_THAT(NewMessages(), IsEmpty());
  // Both left the open authorisations; the force joined the open batch.
  EXPECT_EQ(f.Panel2->Caption(), "No data found");
  EXPECT_THAT(sandbox_.Site(kRetailSite).open_authorisations, IsEmpty());
  EXPECT_EQ(sandbox_.Site(kRetailSite).open_batch.at(0).transtype, "Force");
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
}

// As it was found: a search list, then a sale of 16.00 submitted on the Transactions tab,
// then "Credit" from the sale's row in the response grid credited the search list's
// first row, out of sight, without a question. The response grid offers no follow-up
// item now, and the action takes no row that the operator did not select in the result
// grid.
TEST_F(Form1FollowUp, ACreditFromTheResponseGridAfterASaleSendsNothing) {
  Transact("Sale", "4111111111111111", "10.00");  // 100001
  CloseBatch();
  TForm1& f = form();
  RunReport(kSearchTransactions);
  ASSERT_EQ(f.ResultGrid->Cell(0, 1), "100001");
  ASSERT_EQ(f.ResultGrid->Cell(5, 1), "Y");

  f.pcTransactions->setCurrentIndex(TForm1::kTransactionsPage);
  QApplication::setActiveWindow(&f);
  f.SaleAmount->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.SaleAmount, "16.00");
  Click(f.btnSubmit);
  const std::size_t sent = SentDocuments().size();
  ASSERT_EQ(sent, 2u);
  ASSERT_EQ(ElementText(SentDocuments().back(), "amount"), "16.00");
  ASSERT_TRUE(f.ResponseGrid->isVisible());

  // The page change may have passed the focus to the result grid, which makes a row
  // current there without selecting it.
  EXPECT_THAT(f.ResultGrid->SelectedRows(), IsEmpty());
  const int result_row = f.SelectedRow;
  ui::StringGrid* responses = f.ResponseGrid;
  responses->SyncView();
  QTest::mouseClick(responses->viewport(), Qt::LeftButton, {},
                    responses->visualRect(responses->model()->index(0, 0)).center());
  EXPECT_EQ(f.SelectedRow, result_row);  // the response grid's selection is its own
  EXPECT_EQ(ContextMenuItems(responses, 1), (std::vector<std::string>{"Copy", "Export CSV\u2026"}));
  f.mnuCredit->trigger();  // were it reached some other way
  EXPECT_THAT(NewMessages(), ElementsAre("Can not CREDIT a non-approved transaction"));
  EXPECT_EQ(SentDocuments().size(), sent);
  EXPECT_THAT(Questions(), IsEmpty());
  EXPECT_EQ(sandbox_.Site(kRetailSite).open_batch.size(), 1u);  // the sale alone
}

// Credit from the result grid names the gate id and the amount of the row chosen, with No
// as the default: No sends nothing, Yes sends that row's own values.
TEST_F(Form1FollowUp, ACreditAsksWithTheRowsGateIdAndAmountAndSendsThemOnlyAfterYes) {
  Transact("Sale", "4111111111111111", "10.00");  // 100001
  Transact("Sale", "5555555555554444", "20.00");  // 100002
  CloseBatch();
  TForm1& f = form();
  RunReport(kSearchTransactions);
  ASSERT_EQ(f.ResultGrid->Cell(0, 2), "100002");
  const std::size_t sent = SentDocuments().size();

  dialogs_.AnswerNo();
  ChooseFromPopup(2, f.mnuCredit);
  ASSERT_EQ(Questions().size(), 1u);
  const ScriptedDialogs::Question asked = Questions().at(0);
  EXPECT_EQ(asked.title, "Credit");
  EXPECT_EQ(asked.text, "Send a Credit to the gateway?\r\n\r\nGate id: 100002\r\nAmount: 20.00");
  EXPECT_EQ(asked.yes_no_default, ui::Dialogs::Default::No);
  EXPECT_EQ(asked.icon, ui::Dialogs::Icon::Warning);
  EXPECT_EQ(SentDocuments().size(), sent);

  dialogs_.AnswerYes();
  ChooseFromPopup(2, f.mnuCredit);
  ASSERT_EQ(Questions().size(), 2u);
  EXPECT_EQ(Questions().at(1).text, asked.text);
  ASSERT_EQ(SentDocuments().size(), sent + 1);
  EXPECT_EQ(SentDocuments().back(), ActionDocument("Credit", "100002", "          20.00"));
  EXPECT_EQ(f.ResponseGrid->Cell(0, 1), "Approved");
  EXPECT_THAT(NewMessages(), IsEmpty());
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
}

// An action takes the row the operator has selected in the result grid, and only while it
// is selected: after a void the list is fetched anew, its transaction is gone and no row
// is selected, so a second void is refused.
TEST_F(Form1FollowUp, AnActionTakesOnlyTheRowTheOperatorHasSelected) {
  Transact("Sale", "4111111111111111", "10.00");  // 100001
  Transact("Sale", "5555555555554444", "20.00");  // 100002
  Transact("Sale", "4111111111111111", "30.00");  // 100003
  TForm1& f = form();
  RunReport(kOpenBatch);
  ASSERT_EQ(f.ResultGrid->Cell(0, 3), "100003");
  ClickRow(3);
  const std::size_t sent = SentDocuments().size();

  dialogs_.AnswerYes();
  f.mnuVoid->trigger();
  ASSERT_EQ(SentDocuments().size(), sent + 1);
  EXPECT_EQ(SentDocuments().back(), ActionDocument("Void", "100003", "          30.00"));
  ASSERT_EQ(Cells(*f.ResultGrid).size(), 3u);  // listed again without it
  EXPECT_THAT(f.ResultGrid->SelectedRows(), IsEmpty());

  f.mnuVoid->trigger();
  EXPECT_THAT(NewMessages(), ElementsAre("Can not VOID a non-approved transaction"));
  EXPECT_EQ(SentDocuments().size(), sent + 1);
  EXPECT_EQ(Questions().size(), 1u);
}

// The drill-down lists the transactions of the batch chosen in the batch history; the
// Reports tab then shows that list's report and batch (a list without popup menu), and
// Request lists the batch again.
TEST_F(Form1FollowUp, DrillDownListsTheBatchsTransactions) {
  Transact("Sale", "4111111111111111", "10.00");  // 100001, batch 1
  CloseBatch();
  Transact("Sale", "5555555555554444", "20.00");  // 100002, batch 2
  Transact("Sale", "4111111111111111", "21.00");  // 100003, batch 2
  CloseBatch();
  TForm1& f = form();
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);
    RunReport(kBatchHistory);
    ASSERT_EQ(f.ResultGrid->Cell(0, 2), "2");

    ChooseFromPopup(2, f.mnuGetClosedBatchTransactions);
    const sandbox::SoapRequest request = LastRequest();
    EXPECT_EQ(request.operation, "GetClosedBatchTransactions");
    EXPECT_EQ(*request.Field("BatchID"), "2");
    EXPECT_EQ(Cells(*f.ResultGrid).size(), 3u);
    EXPECT_EQ(f.ResultGrid->Cell(0, 1), "100002");
    EXPECT_EQ(f.ResultGrid->Cell(0, 2), "100003");
    EXPECT_EQ(f.ResultGrid->Cell(5, 1), "          20.00");
    EXPECT_EQ(f.BatchID->text(), "2");
    EXPECT_TRUE(f.BatchID->isEnabled());
    EXPECT_EQ(f.ReportOverride, -1);
    EXPECT_EQ(f.rgRequestReports->ItemIndex(), kClosedBatchTransactions);
    EXPECT_THAT(OfferedItems(), IsEmpty());

    const Rows listed = Cells(*f.ResultGrid);
    Click(f.btnRequest);
    EXPECT_EQ(LastRequest().operation, "GetClosedBatchTransactions");
    EXPECT_EQ(*LastRequest().Field("BatchID"), "2");
    EXPECT_EQ(Cells(*f.ResultGrid), listed);
  }
  EXPECT_THAT(NewMessages(), IsEmpty());
}

// The drill-down does not check the batch id: from a row beyond the list the typed path
// fails on the empty one.
TEST_F(Form1FollowUp, DrillDownFromNoBatchOnTheTypedPath) {
  UseTypedPath(true);
  TForm1& f = form();
  RunReport(kBatchHistory);
  f.SelectedRow = 5;
  f.mnuGetClosedBatchTransactions->trigger();
  EXPECT_THAT(NewMessages(), ElementsAre("Batch ID: '' is not a valid integer value"));
  EXPECT_EQ(f.Panel2->Caption(), "No data found");
  EXPECT_TRUE(f.btnRequest->isEnabled());
  EXPECT_EQ(f.ReportOverride, -1);
}

}  // namespace
}  // namespace kavron::testing
