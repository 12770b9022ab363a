// The Reports tab against the sandbox on both paths: each report in the result grid,
// empty and error answers, the typed path's integer fields, Terminate, amounts, field
// orders, and the reactions of the tab's radio groups.
#include <gmock/gmock.h>

#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

#include "gateway_form_fixture.h"
#include "report_form_fixture.h"
#include "services/report_operations.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/network/socket_peer.h"
#include "ui/combo_box.h"
#include "ui/status_message.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const std::vector<std::string> kOpenBatchHeader = {"gateid",       "transtype",       "transdate", "cardtype",
                                                   "last4",        "         amount", "approved",  "authcode",
                                                   "responsecode", "clienttransref",  "batchid"};
const std::vector<std::string> kBatchHeader = {"batchid", "closedate", "transactioncount", "         amount"};
const std::vector<std::string> kOpenAuthsHeader = {"gateid",       "transtype",     "transdate",       "cardtype",
                                                   "last4",        "approved",      "         amount", "authcode",
                                                   "responsecode", "clienttransref"};
const std::vector<std::string> kTransactionsHeader = {
    "gateid",   "transtype",    "transdate",   "cardtype",       "last4",     "approved", "         amount",
    "authcode", "responsecode", "description", "clienttransref", "firstname", "lastname", "city",
    "state",    "zip",          "email",       "server",         "batchid",   "siteid",   "clientid"};

// The column of the header named name in the result grid; -1 when there is none.
int Column(const std::vector<std::string>& header, const std::string& name) {
  for (std::size_t c = 0; c < header.size(); ++c) {
    if (header[c] == name) return static_cast<int>(c);
  }
  return -1;
}

class Form1Reports : public ReportFormTest {
 protected:
  // Batch 1 closed with the sale 100001 of 10.00; the open batch holds the sale 100002 of
  // 12.34; the authorisation 100003 of 30.00 is open.
  void MakeTransactions() {
    Transact("Sale", "4111111111111111", "10.00");
    CloseBatch();
    Transact("Sale", "4111111111111111", "12.34");
    Transact("Auth", "5555555555554444", "30.00");
    ASSERT_EQ(sandbox_.Site(kRetailSite).open_batch.size(), 1u);
    ASSERT_EQ(sandbox_.Site(kRetailSite).open_authorisations.size(), 1u);
  }

  // The column values of the listed records.
  std::vector<std::string> ColumnValues(const std::string& name) {
    const Rows rows = Cells(*form().ResultGrid);
    const int col = Column(rows.at(0), name);
    std::vector<std::string> values;
    for (std::size_t r = 1; r < rows.size(); ++r) values.push_back(col < 0 ? "?" : rows[r][col]);
    return values;
  }

  // The listed state: the grid shown under the header, the count, Request enabled.
  void ExpectListed(const std::vector<std::string>& header, int records) {
    TForm1& f = form();
    EXPECT_THAT(Header(), ElementsAreArray(header));
    EXPECT_EQ(f.ResultGrid->RowCount(), records + 1);
    EXPECT_EQ(Listed(), std::to_string(records));
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(f.ResultGrid->Visible());
    EXPECT_TRUE(f.Panel2->isVisibleTo(&f));
    EXPECT_TRUE(f.btnRequest->isEnabled());
    EXPECT_FALSE(f.btnTerminate->isEnabled());
  }

  void ExpectNoData() {
    TForm1& f = form();
    EXPECT_EQ(Status(), "No data found");
    EXPECT_EQ(Listed(), "0");
    EXPECT_FALSE(f.ResultGrid->Visible());
    EXPECT_TRUE(f.Panel2->isVisibleTo(&f));
    EXPECT_TRUE(f.btnRequest->isEnabled());
    EXPECT_FALSE(f.btnTerminate->isEnabled());
  }

  using Rows = std::vector<std::vector<std::string>>;
};

constexpr const char* kHint = "Select a transaction then Right click mouse for options";

TEST_F(Form1Reports, EachReportListsItsRecordsOnBothPaths) {
  MakeTransactions();
  TForm1& f = form();
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);

    RunReport(kOpenBatch);
    ExpectListed(kOpenBatchHeader, 1);
    EXPECT_THAT(ColumnValues("gateid"), ElementsAre("100002"));
    EXPECT_THAT(ColumnValues("         amount"), ElementsAre("          12.34"));  // four decimals, two shown
    EXPECT_THAT(ColumnValues("approved"), ElementsAre("Y"));
    EXPECT_EQ(f.AmountColumn, 5);
    EXPECT_THAT(OfferedItems(), ElementsAre("Void"));
    EXPECT_EQ(f.ResultGrid->toolTip(), kHint);
    EXPECT_EQ(LastRequest().version, sandbox::SoapVersion::k11);

    RunReport(kBatchHistory);
    ExpectListed(kBatchHeader, 1);
    EXPECT_THAT(ColumnValues("batchid"), ElementsAre("1"));
    EXPECT_THAT(ColumnValues("         amount"), ElementsAre("          10.00"));
    EXPECT_THAT(OfferedItems(), ElementsAre("Get Closed Batch Transactions"));
    EXPECT_EQ(*LastRequest().Field("StartDate"), f.StartDate->date().toString("yyyy-MM-dd").toStdString());

    f.BatchID->setText("1");
    RunReport(kClosedBatchTransactions);
    ExpectListed(kOpenBatchHeader, 1);
    EXPECT_THAT(ColumnValues("gateid"), ElementsAre("100001"));
    EXPECT_THAT(OfferedItems(), IsEmpty());
    EXPECT_EQ(f.ResultGrid->toolTip(), "");

    RunReport(kOpenAuths);
    ExpectListed(kOpenAuthsHeader, 1);
    EXPECT_THAT(ColumnValues("gateid"), ElementsAre("100003"));
    EXPECT_THAT(ColumnValues("         amount"), ElementsAre("          30.00"));
    EXPECT_EQ(f.AmountColumn, 6);
    EXPECT_THAT(OfferedItems(), ElementsAre("Force", "Reversal"));
    // The picker's time of day goes with the date.
    EXPECT_THAT(*LastRequest().Field("StartDate"),
                StartsWith(f.StartDate->date().toString("yyyy-MM-dd").toStdString() + "T11:00:27.359"));

    f.GatewayID->setText("100002");
    RunReport(kTransactionDetails);
    ExpectListed(kTransactionsHeader, 1);
    EXPECT_THAT(ColumnValues("gateid"), ElementsAre("100002"));
    EXPECT_THAT(ColumnValues("siteid"), ElementsAre("228226448"));
    EXPECT_THAT(OfferedItems(), IsEmpty());
    EXPECT_EQ(LastRequest().fields.at(0).first, "Username");

    RunReport(kSearchTransactions);
    ExpectListed(kTransactionsHeader, 3);
    EXPECT_THAT(ColumnValues("gateid"), ElementsAre("100001", "100002", "100003"));
    // The search's amounts are shown whole.
    EXPECT_THAT(ColumnValues("         amount"), ElementsAre("          10.00", "          12.34", "          30.00"));
    EXPECT_THAT(OfferedItems(), ElementsAre("Credit", "Force", "Reversal"));
    EXPECT_EQ(LastRequest().version, typed ? sandbox::SoapVersion::k11 : sandbox::SoapVersion::k12);
    EXPECT_EQ(*LastRequest().Field("SearchXML"), "");
  }
  EXPECT_THAT(Messages(dialogs_), IsEmpty());
}

// The Reports tab's User Name, Password and Site ID show, read-only, what the request
// sends: the connection settings' edits as they are at that moment.
TEST_F(Form1Reports, CredentialsComeFromTheConnectionSettingsAndAreShownAsSent) {
  TForm1& f = form();
  for (QLineEdit* shown : {f.ReportUserName, f.ReportPassword, f.ReportSiteID}) {
    SCOPED_TRACE(shown->objectName().toStdString());
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_EQ(shown->focusPolicy(), Qt::ClickFocus);  // passed over by Tab
  }
  EXPECT_EQ(f.ReportPassword->echoMode(), QLineEdit::Password);
  f.ClientID->setText("2040");
  f.PasswordID->setText("now&then");
  EXPECT_EQ(f.ReportUserName->text(), "2040");
  EXPECT_EQ(f.ReportPassword->text(), "now&then");
  EXPECT_EQ(f.ReportSiteID->text(), "228226448");
  RunReport(kOpenBatch);
  const sandbox::SoapRequest request = LastRequest();
  EXPECT_EQ(*request.Field("UserName"), "2040");
  EXPECT_EQ(*request.Field("Password"), "now&then");
  EXPECT_EQ(*request.Field("SiteID"), "228226448");
  EXPECT_EQ(f.ReportUser, "2040");
  EXPECT_EQ(f.ReportPass, "now&then");
}

// Only the inputs that the chosen report sends are enabled; the others are greyed.
TEST_F(Form1Reports, EachReportEnablesTheInputsItSends) {
  TForm1& f = form();
  struct Inputs {
    bool site, dates, batch, gateway, max_records, record_count_only;
    bool operator==(const Inputs&) const = default;
  };
  const struct {
    Report report;
    Inputs enabled;
  } cases[] = {
      {kOpenBatch, {true, false, false, false, false, false}},
      {kBatchHistory, {true, true, false, false, false, false}},
      {kClosedBatchTransactions, {true, false, true, false, false, false}},
      {kOpenAuths, {true, true, false, false, false, false}},
      {kTransactionDetails, {false, false, false, true, false, false}},
      {kSearchTransactions, {false, true, false, false, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(kReportNames.at(c.report));
    f.rgRequestReports->Button(c.report)->click();
    EXPECT_TRUE(f.ReportUserName->isEnabled());
    EXPECT_TRUE(f.ReportPassword->isEnabled());
    EXPECT_EQ(f.StartDate->isEnabled(), f.EndDate->isEnabled());
    const Inputs enabled = {f.ReportSiteID->isEnabled(), f.StartDate->isEnabled(),  f.BatchID->isEnabled(),
                            f.GatewayID->isEnabled(),    f.MaxRecords->isEnabled(), f.rgRecCountOnly->isEnabled()};
    EXPECT_TRUE(enabled == c.enabled);
  }
}

TEST_F(Form1Reports, EmptyAndErrorAnswersEndAsNoDataFound) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);
    RunReport(kOpenBatch);
    ExpectNoData();
    EXPECT_THAT(NewMessages(), IsEmpty());

    form().BatchID->setText("99");
    RunReport(kClosedBatchTransactions);
    ExpectNoData();
    EXPECT_THAT(NewMessages(), ElementsAre("Transaction Error: 31 response: Batch Not Found"));
    EXPECT_EQ(LastIcon(), ui::Dialogs::Icon::Critical);
  }
}

// The status bar says how each request ended, at the window's time of day: the
// report sent (the drill-down's Closed Batch Transactions), and its records, no data,
// the gateway's error answer or the failure.
TEST_F(Form1Reports, TheStatusBarSaysHowEachRequestEnded) {
  TForm1& f = form();
  EXPECT_EQ(f.StatusText->Message(), "");
  EXPECT_TRUE(f.StatusText->isVisible());
  const struct {
    const char* request;
    std::function<void()> run;
    const char* said;
  } cases[] = {
      {"no data", [&] { RunReport(kOpenBatch); }, "Open Batch ended at 09:30:00: no data found."},
      {"two listed",
       [&] {
         Transact("Sale", "4111111111111111", "1.00");
         Transact("Sale", "4111111111111111", "2.00");
         RunReport(kOpenBatch);
       },
       "Open Batch ended at 09:30:00: 2 records listed."},
      {"one batch",
       [&] {
         CloseBatch();
         RunReport(kBatchHistory);
       },
       "Batch History ended at 09:30:00: 1 record listed."},
      {"drill-down",
       [&] {
         ClickRow(1);
         f.mnuGetClosedBatchTransactions->trigger();
       },
       "Closed Batch Transactions ended at 09:30:00: 2 records listed."},
      {"error answer",
       [&] {
         f.BatchID->setText("99");
         RunReport(kClosedBatchTransactions);
       },
       "Closed Batch Transactions ended at 09:30:00: the gateway answered with an error."},
      {"failure",
       [&] {
         f.RequestUrl->setText(QString::fromStdString("https://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) +
                                                      "/wswebservices/reports.asmx"));
         RunReport(kOpenBatch);
       },
       "Open Batch failed at 09:30:00: Failed to connect to 127.0.0.1 port "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    c.run();
    EXPECT_THAT(f.StatusText->Message().toStdString(), StartsWith(c.said));
    EXPECT_EQ(f.StatusText->toolTip(), f.StatusText->Message());
  }
}

// The typed path converts site id, batch id, gateway id and max records to integers;
// one that is no number ends the request before anything is sent, the finishing runs.
TEST_F(Form1Reports, TypedIntegerFieldsThatAreNoNumbers) {
  UseTypedPath(true);
  TForm1& f = form();
  struct Case {
    Report report;
    QLineEdit* edit;
    const char* text;
    const char* message;  // names the field
  };
  const Case cases[] = {
      {kOpenBatch, f.SiteID, "site-7", "Site ID: 'site-7' is not a valid integer value"},
      {kClosedBatchTransactions, f.BatchID, "", "Batch ID: '' is not a valid integer value"},
      {kTransactionDetails, f.GatewayID, "G-1", "Gateway ID: 'G-1' is not a valid integer value"},
      {kSearchTransactions, f.MaxRecords, "many", "Max Records: 'many' is not a valid integer value"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString kept = c.edit->text();
    c.edit->setText(c.text);
    sandbox_.ClearReceived();
    RunReport(c.report);
    EXPECT_THAT(NewMessages(), ElementsAre(c.message));
    EXPECT_EQ(LastIcon(), ui::Dialogs::Icon::Critical);
    EXPECT_THAT(sandbox_.Received(), IsEmpty());
    ExpectNoData();
    c.edit->setText(kept);
  }
  // The raw path sends such a text as it stands; the gateway refuses it.
  UseTypedPath(false);
  f.SiteID->setText("site-7");
  RunReport(kOpenBatch);
  EXPECT_EQ(*LastRequest().Field("SiteID"), "site-7");
  ExpectNoData();
}

// A reply of its own, from a peer: many records, so that splitting and laying out take
// long enough for Terminate to come in between.
class Form1ReportPeer : public Form1Reports {
 protected:
  void Serve(const std::string& records) {
    peer_ = std::make_unique<RecordingPeer>(
        CannedHttpReply(200, "OK", "text/xml; charset=utf-8", "<OpenBatchReport>" + records + "</OpenBatchReport>"));
    form().RequestUrl->setText(QString::fromStdString(peer_->Url("/wswebservices/reports.asmx")));
  }

  static std::string ManyRecords(int count) {
    std::string records;
    for (int i = 1; i <= count; ++i) {
      const std::string n = std::to_string(i);
      records +=
          "<openbatch><gateid>" + n + "</gateid><transtype>Sale</transtype><amount>" + n + ".0000</amount></openbatch>";
    }
    return records;
  }

  // Presses Terminate at the first moment when ready() holds while the request runs.
  void TerminateWhen(std::function<bool()> ready) {
    auto* timer = new QTimer(&form());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, ready] {
      TForm1& f = form();
      if (!f.btnTerminate->isEnabled() || !ready()) return;
      at_terminate_ = {Status(), f.btnRequest->isEnabled(), f.ResultGrid->Visible(), f.ResultGrid->RowCount()};
      Click(f.btnTerminate);
      timer->stop();
    });
    timer->start();
  }

  struct Moment {
    std::string status;
    bool request_enabled = true;
    bool grid_visible = true;
    int rows = 0;
  };
  std::optional<Moment> at_terminate_;
  std::unique_ptr<RecordingPeer> peer_;
};

constexpr int kManyRecords = 200'000;

TEST_F(Form1ReportPeer, TerminateWhileSplittingListsNothing) {
  Serve(ManyRecords(kManyRecords));
  // Records counted, nothing laid out yet.
  TerminateWhen([this] { return Status() != "Waiting for requested data..." && form().ResultGrid->ColCount() == 1; });
  RunReport(kOpenBatch);
  ASSERT_TRUE(at_terminate_);
  EXPECT_THAT(at_terminate_->status, StartsWith("Calculating Number of Transactions: "));
  EXPECT_FALSE(at_terminate_->request_enabled);
  EXPECT_FALSE(at_terminate_->grid_visible);
  ExpectNoData();
  EXPECT_EQ(form().ResultGrid->RowCount(), 1);
  EXPECT_EQ(form().StatusText->Message(), "Open Batch stopped by Terminate at 09:30:00: 0 records listed.");
}

TEST_F(Form1ReportPeer, TerminateWhileLayingOutKeepsTheWholeRows) {
  Serve(ManyRecords(kManyRecords));
  TerminateWhen([this] { return form().ResultGrid->RowCount() > 100; });
  RunReport(kOpenBatch);
  ASSERT_TRUE(at_terminate_);
  // The count of the split stays while laying out, with the share of the records
  // whole by then (the rows but the header and the one under way).
  EXPECT_EQ(at_terminate_->status, "Calculating Number of Transactions: " + std::to_string(kManyRecords) + " (" +
                                       std::to_string((at_terminate_->rows - 2) * 100 / kManyRecords) + "% laid out)");
  const int listed = form().ResultGrid->RowCount() - 1;
  EXPECT_EQ(listed, at_terminate_->rows - 2);  // the rows whole when Terminate came
  EXPECT_EQ(form().StatusText->Message().toStdString(),
            "Open Batch stopped by Terminate at 09:30:00: " + std::to_string(listed) + " records listed.");
  EXPECT_LT(listed, kManyRecords);
  ExpectListed({"gateid", "transtype", "         amount"}, listed);
  // Every row listed is whole; the one under way went.
  const Rows rows = Cells(*form().ResultGrid);
  for (int r = 1; r <= listed; ++r) {
    const std::string n = std::to_string(r);
    ASSERT_EQ(rows[r], (std::vector<std::string>{n, "Sale", std::string(12 - n.size(), ' ') + n + ".00"})) << r;
  }
}

TEST_F(Form1ReportPeer, AmountsOfReportsZeroToFourLoseTwoDecimalsTheSearchsNone) {
  const std::string records =
      "<openbatch><gateid>1</gateid><amount>12.3400</amount></openbatch>"
      "<openbatch><gateid>2</gateid><amount>5</amount></openbatch>"
      "<openbatch><gateid>3</gateid><amount>1234567890123.4567</amount></openbatch>";
  Serve(records);
  RunReport(kOpenBatch);
  EXPECT_THAT(ColumnValues("         amount"), ElementsAre("          12.34", "               ", "1234567890123.45"));
  EXPECT_EQ(form().AmountColumn, 1);

  peer_ = std::make_unique<RecordingPeer>(CannedHttpReply(
      200, "OK", "text/xml; charset=utf-8",
      "<Transactions><Transaction><gateid>1</gateid><approved>Y</approved><Amount>12.3400</Amount></Transaction>"
      "</Transactions>"));
  form().RequestUrl->setText(QString::fromStdString(peer_->Url("/wswebservices/reports.asmx")));
  RunReport(kSearchTransactions);
  // The header is the field's own name, padded.
  EXPECT_THAT(Header(), ElementsAre("gateid", "approved", "         Amount"));
  EXPECT_THAT(ColumnValues("         Amount"), ElementsAre("        12.3400"));
  EXPECT_EQ(form().AmountColumn, 2);
}

// Values go into the columns by their position in the record, under the first record's
// names; an empty value leaves its cell empty.
TEST_F(Form1ReportPeer, RecordsWithFieldsInOtherOrdersFillByPosition) {
  Serve(
      "<openbatch><gateid>1</gateid><transtype>Sale</transtype><approved>Y</approved></openbatch>"
      "<openbatch><approved>N</approved><gateid>2</gateid><transtype></transtype></openbatch>");
  RunReport(kOpenBatch);
  EXPECT_EQ(Cells(*form().ResultGrid), (Rows{{"gateid", "transtype", "approved"}, {"1", "Sale", "Y"}, {"N", "2", ""}}));
}

// --- The tab's radio groups

TEST_F(Form1Reports, ChoosingAReportResetsBothGridsAndShowsTheSearchControlsForTheSearch) {
  MakeTransactions();
  TForm1& f = form();
  RunReport(kOpenBatch);
  ASSERT_TRUE(f.ResultGrid->Visible());
  ASSERT_TRUE(f.ResponseGrid->Visible());
  f.lbSearchXML->addItem("<cardpart>1111</cardpart>");

  f.rgRequestReports->SetItemIndex(kSearchTransactions);
  EXPECT_FALSE(f.ResultGrid->Visible());
  EXPECT_EQ(f.ResultGrid->Cell(0, 1), "");
  EXPECT_FALSE(f.ResponseGrid->Visible());
  EXPECT_FALSE(f.Panel1->isVisibleTo(&f));
  EXPECT_EQ(f.ReplyCount, 0);
  for (QWidget* control : f.SearchControls())
    EXPECT_TRUE(control->isVisibleTo(&f)) << control->objectName().toStdString();

  f.rgRequestReports->SetItemIndex(kOpenAuths);
  for (QWidget* control : f.SearchControls())
    EXPECT_FALSE(control->isVisibleTo(&f)) << control->objectName().toStdString();
  EXPECT_EQ(f.lbSearchXML->count(), 1);  // the criteria stay
}

TEST_F(Form1Reports, SslChoicePutsTheHeldUrlIntoRequestUrl) {
  TForm1& f = form();
  f.ReportUrlSsl = "https://reports.example.test/wswebservices/reports.asmx";
  f.ReportUrlPlain = "http://plain.example.test/wswebservices/reports.asmx";
  f.rgReportURL->SetItemIndex(1);
  EXPECT_EQ(f.RequestUrl->text().toStdString(), f.ReportUrlPlain);
  f.rgReportURL->SetItemIndex(0);
  EXPECT_EQ(f.RequestUrl->text().toStdString(), f.ReportUrlSsl);
}

// With "Log Result XML" the log gets "Start: " before the call and the reply with
// "End  : " after the layout, on both paths.
TEST_F(Form1Reports, LogResultXmlFramesTheReply) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);
    LogBoxes(false, true);
    form().log().Clear();
    RunReport(kOpenBatch);
    const std::string action(services::GetOpenBatchAction);
    ASSERT_EQ(LogLines().size(), 4u);
    EXPECT_EQ(LogLines()[0], "");
    EXPECT_EQ(LogLines()[1], "Start: " + action);
    EXPECT_THAT(LogLines()[2], typed ? StartsWith("<OpenBatchReport>") : StartsWith("<?xml"));
    EXPECT_EQ(LogLines()[3], "End  : " + action);
  }
}

}  // namespace
}  // namespace kavron::testing
