// Closing the open batch from the main window against the sandbox on both paths.
#include <gmock/gmock.h>

#include <QMenu>
#include <QTabWidget>

#include "gateway_form_fixture.h"
#include "services/transact_contract.h"
#include "tests/support/network/socket_peer.h"
#include "ui/numeric_field.h"
#include "ui/panel.h"

namespace kavron::testing {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::StartsWith;
using Rows = std::vector<std::vector<std::string>>;
using Field = std::pair<std::string, std::string>;

// Each test clicks Close Batch and then checks what the sandbox received, what the form shows and
// what the log holds. SetUp puts one sale of 12.34 into the open batch, turns to the Close Batch
// page and drops the traffic and log lines of that sale, so a test sees only its own. The raw path
// runs unless a test calls UseTypedPath(true). A close empties the batch, so a test that closes
// twice with success must submit another sale in between.
class Form1BatchClose : public GatewayFormTest {
 protected:
  // A sale into the Retail site's open batch, then the Close Batch page.
  void SetUp() override {
    GatewayFormTest::SetUp();
    form().CardNumber->setText("4012000033330026");
    form().SaleAmount->setText("12.34");
    Click(form().btnSubmit);
    // A fatal failure in SetUp skips the test body, so no case runs on a batch that lacks its
    // sale.
    ASSERT_EQ(sandbox_.Site(kRetailSite).open_batch.size(), 1u);
    form().pcTransactions->setCurrentIndex(1);
    // Without this, the check that nothing was received would find the sale's own request.
    sandbox_.ClearReceived();
    form().log().Clear();
  }
};

TEST_F(Form1BatchClose, ClosesTheBatchWithTheCredentialsOfTheEditsOnBothPaths) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    if (typed) {  // another batch to close
      // The sale goes out from the first page, still on the raw path and with the first round's
      // edits, because both change only further down.
      form().pcTransactions->setCurrentIndex(0);
      form().SaleAmount->setText("20.00");
      Click(form().btnSubmit);
      form().pcTransactions->setCurrentIndex(1);
    }
    UseTypedPath(typed);
    TForm1& f = form();
    // The stored profile says otherwise; the edits at the click count.
    f.BusinessProfiles[0].ClientID = "1032";
    f.BusinessProfiles[0].Password.text = "stored-password";
    f.ClientID->setText("2040");
    // The password differs in each round, so a value left over from the raw round cannot satisfy
    // the checks of the typed one.
    f.PasswordID->setText(typed ? "typed-now" : "raw-now");
    // A copy from before the click: the close moves this batch into the history, and the checks
    // below need its number and the old history length.
    const sandbox::SiteState before = sandbox_.Site(kRetailSite);

    Click(f.btnCloseBatch);
    EXPECT_THAT(Messages(dialogs_), IsEmpty());

    const sandbox::SoapRequest request = LastRequest();
    // The SOAP version shows which path ran: 1.2 for raw, 1.1 for typed.
    EXPECT_EQ(request.version, typed ? sandbox::SoapVersion::k11 : sandbox::SoapVersion::k12);
    EXPECT_EQ(request.operation, "CloseBatch");
    // The order of the fields counts too, and BatchNumber must be present though empty.
    EXPECT_THAT(request.fields,
                ElementsAre(Field{"UserName", "2040"}, Field{"Password", typed ? "typed-now" : "raw-now"},
                            Field{"SiteID", "228226448"}, Field{"BatchNumber", ""}));
    EXPECT_EQ(f.ReportUser, "2040");
    EXPECT_EQ(f.ReportPass, typed ? "typed-now" : "raw-now");
    EXPECT_EQ(f.ReportSite, "228226448");
    // The Reports tab shows the credentials a request sends: the edits as they are now.
    EXPECT_EQ(f.ReportUserName->text(), "2040");
    EXPECT_EQ(f.ReportPassword->text(), typed ? "typed-now" : "raw-now");

    // The grid cuts the datablock at its first closing tag: for batch 1 the cell holds
    // "<batchnumber>1", and the count and total do not appear.
    EXPECT_EQ(Cells(*f.ResponseGrid),
              (Rows{{"result", "responsecode", "description", "datablock", ""},
                    {"Approved", "0", "Batch Closed", "<batchnumber>" + std::to_string(before.batch_number), ""}}));
    EXPECT_TRUE(f.Panel1->isVisibleTo(&f));
    EXPECT_TRUE(f.btnCloseBatch->isEnabled());

    const sandbox::SiteState after = sandbox_.Site(kRetailSite);
    EXPECT_THAT(after.open_batch, IsEmpty());
    // Fatal, because back() below needs a history that is not empty.
    ASSERT_EQ(after.history.size(), before.history.size() + 1);
    EXPECT_EQ(after.history.back().batch_number, before.batch_number);
    EXPECT_EQ(after.history.back().entries.size(), 1u);
  }
}

TEST_F(Form1BatchClose, TypedPathIgnoresTransUrl) {
  UseTypedPath(true);
  // A post to this address would end in an error message, so the empty message list below shows
  // that the address was not used.
  form().TransUrl->setText("http://127.0.0.1:1/nowhere");
  Click(form().btnCloseBatch);
  EXPECT_THAT(Messages(dialogs_), IsEmpty());
  EXPECT_EQ(LastRequest().operation, "CloseBatch");
  EXPECT_THAT(sandbox_.Site(kRetailSite).open_batch, IsEmpty());
}

TEST_F(Form1BatchClose, EmptiesAndHidesTheResultGridAndTakesItsPopupMenu) {
  TForm1& f = form();
  // The size comes first so that column 2, row 3, the last cell of a grid of 3 by 4, exists when
  // it is filled.
  f.ResultGrid->SetColCount(3);
  f.ResultGrid->SetRowCount(4);
  f.ResultGrid->SetCell(2, 3, "report");
  f.ResultGrid->SetVisible(true);
  f.ResultGrid->SetPopupMenu(f.PopupMenu1);
  f.StopRequested = true;
  Click(f.btnCloseBatch);
  EXPECT_FALSE(f.ResultGrid->Visible());
  EXPECT_EQ(f.ResultGrid->PopupMenu(), nullptr);
  EXPECT_EQ(f.Panel2->Caption(), "Waiting for requested data...");
  EXPECT_EQ(Cells(*f.ResultGrid), (Rows{{""}, {""}}));
  EXPECT_EQ(f.ResultGrid->FixedRows(), 1);
  // Growing the grid back to its old size tells a cell that was erased from one that was merely
  // cut out of view.
  f.ResultGrid->SetColCount(3);
  f.ResultGrid->SetRowCount(4);
  EXPECT_EQ(f.ResultGrid->Cell(2, 3), "");
  EXPECT_FALSE(f.StopRequested);
}

TEST_F(Form1BatchClose, ReplyIsTheFirstOfAFreshSeries) {
  // A count carried on from 7 would end at 8; the 1 below shows that it started again from zero.
  form().ReplyCount = 7;
  Click(form().btnCloseBatch);
  EXPECT_EQ(form().ResponseGrid->Cell(0, 0), "result");  // a header row
  EXPECT_EQ(form().ReplyCount, 1);
}

TEST_F(Form1BatchClose, ErrorAnswerWhileTheButtonIsDisabled) {
  Click(form().btnCloseBatch);  // closes the batch
  // Starts as true so that the check below also fails if the observer never runs.
  bool enabled_at_box = true;
  // The button has to be read while the message box is up, since it is enabled again by the time
  // Click returns.
  ObservingDialogs observer([&] { enabled_at_box = form().btnCloseBatch->isEnabled(); });
  Click(form().btnCloseBatch);  // nothing left to close
  ASSERT_EQ(observer.Messages().size(), 1u);
  EXPECT_EQ(observer.Messages()[0].text, "Transaction Error: 30 response: No Open Batch");
  EXPECT_EQ(observer.Messages()[0].icon, ui::Dialogs::Icon::Critical);
  EXPECT_FALSE(enabled_at_box);
  EXPECT_TRUE(form().btnCloseBatch->isEnabled());
  // The first close left the count at 1; the refused one resets it and adds nothing.
  EXPECT_EQ(form().ReplyCount, 0);
}

TEST_F(Form1BatchClose, TypedPathSiteIdThatIsNoNumberSendsNothing) {
  UseTypedPath(true);
  form().SiteID->setText("site-7");
  Click(form().btnCloseBatch);
  EXPECT_THAT(Messages(dialogs_), ElementsAre("Site ID: 'site-7' is not a valid integer value"));
  // The site id is converted before anything is posted, so the batch keeps its sale.
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
  EXPECT_TRUE(form().btnCloseBatch->isEnabled());
  EXPECT_EQ(sandbox_.Site(kRetailSite).open_batch.size(), 1u);
}

TEST_F(Form1BatchClose, TransportErrorEnablesTheButtonAgain) {
  const int closed = ClosedLoopbackPort();
  form().TransUrl->setText(QString::fromStdString("http://127.0.0.1:" + std::to_string(closed) + "/x"));
  Click(form().btnCloseBatch);
  // A pattern rather than fixed text, because the elapsed milliseconds vary from run to run.
  EXPECT_THAT(Messages(dialogs_),
              ElementsAre(MatchesRegex("Failed to connect to 127\\.0\\.0\\.1 port " + std::to_string(closed) +
                                       " after [0-9]+ ms: Couldn't connect to server\r\n\r\nThe connection failed "
                                       "before the request went out: nothing was sent to the gateway\\.")));
  EXPECT_TRUE(form().btnCloseBatch->isEnabled());
  EXPECT_THAT(LogLines(), ElementsAre(""));  // appended before the post
}

TEST_F(Form1BatchClose, RawPathLogLines) {
  Click(form().btnCloseBatch);
  EXPECT_THAT(LogLines(), ElementsAre(""));  // both boxes off: one empty line

  form().pcTransactions->setCurrentIndex(TForm1::kTransactionsPage);
  // The first click closed the batch, so the logged close needs a new sale.
  Click(form().btnSubmit);
  form().pcTransactions->setCurrentIndex(TForm1::kCloseBatchPage);
  LogBoxes(true, true);
  form().log().Clear();
  Click(form().btnCloseBatch);
  const std::string request = sandbox_.LastReceived().body;
  // Makes sure that the expected echo itself carries the masked password, not the one in the
  // received body.
  EXPECT_THAT(AsLogged(request), HasSubstr("<Password>********</Password>"));
  const std::vector<LineMatcher> echo = RawRequestEcho(true, true, AsLogged(request), services::CloseBatchAction);
  const std::vector<std::string> lines = LogLines();
  // Guards the iterator ranges below: after an echo of 10 lines there must be at least 12, leaving
  // one or more reply pieces before the final whole reply.
  ASSERT_GT(lines.size(), echo.size() + 1);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + echo.size()), ElementsAreArray(echo));
  // The datablock is one piece on this page; the whole reply comes last.
  EXPECT_THAT(std::vector<std::string>(lines.begin() + echo.size(), lines.end() - 1),
              Contains(StartsWith("<datablock><batchnumber>")));
  // On this path the whole reply is logged inside its CloseBatchResult element; on the typed path
  // it starts at "<reply>".
  EXPECT_THAT(lines.back(), HasSubstr("<CloseBatchResult><reply>"));
}

TEST_F(Form1BatchClose, TypedPathLogLines) {
  UseTypedPath(true);
  LogBoxes(true, true);
  // Read before the click, since the reply names the batch being closed and the site then moves on
  // to the next number.
  const std::string batch = std::to_string(sandbox_.Site(kRetailSite).batch_number);
  Click(form().btnCloseBatch);
  // The request before and after the rewrite, the reply's pieces (the datablock whole
  // on this page, "</reply>" after the last cut), then the whole reply.
  const std::string datablock = "<datablock><batchnumber>" + batch +
                                "</batchnumber><transactioncount>1</transactioncount><totalamount>12.34</totalamount>"
                                "</datablock>";
  const std::vector<LineMatcher> pieces = {"<reply>",
                                           "<result>Approved</result>",
                                           "<responsecode>0</responsecode>",
                                           "<description>Batch Closed</description>",
                                           StartsWith("<responseurl>"),
                                           datablock};
  // The whole log is matched in order, so a missing, extra or misplaced line fails: first the
  // request echo, then the six pieces, then the reply in one line.
  EXPECT_THAT(
      LogLines(),
      ElementsAreArray(Then(
          Then(TypedRequestEcho("CloseBatch", SerialisedAsLogged("CloseBatch"), AsLogged(sandbox_.LastReceived().body)),
               pieces),
          {AllOf(StartsWith("<reply><result>Approved</result>"), EndsWith(datablock + "</reply>"))})));
}

}  // namespace
}  // namespace kavron::testing
