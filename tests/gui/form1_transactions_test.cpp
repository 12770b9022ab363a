// Submitting a transaction from the main window against the sandbox on both paths:
// the request the gateway received, the reply in the response grid, errors, the log.
#include <gmock/gmock.h>

#include <QApplication>

#include "gateway_form_fixture.h"
#include "grid/memory_grid.h"
#include "sandbox/transaction_request.h"
#include "services/transact_contract.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/transact_wire.h"
#include "ui/combo_box.h"
#include "ui/numeric_field.h"
#include "ui/panel.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;
using Rows = std::vector<std::vector<std::string>>;

// The columns in the order the reply's elements arrive, with an empty twelfth cell closing the
// row. ApprovedRow must list its values in the same order. The tests also address cells by these
// positions: 0 is result, 2 is description and 5 is transtype.
const std::vector<std::string> kSaleReplyHeader = {"result",   "responsecode",    "description", "gateid",
                                                   "authcode", "transtype",       "amount",      "cardtype",
                                                   "last4",    "client_transref", "batchnumber", ""};

// Starts each test from a form that already holds a complete sale, so a test changes just the
// fields it is about. Expected reply rows come from the sandbox's own state, because the gate id,
// authorization code and batch number are assigned there and cannot be written down as constants.
class Form1Transactions : public GatewayFormTest {
 protected:
  // The base fixture's set-up runs before the form is touched. The amount, card number, name, city
  // and state entered here reappear literally in kSaleDocument, and the card's last four digits in
  // ApprovedRow, so a change here has to be made there too.
  void SetUp() override {
    GatewayFormTest::SetUp();
    TForm1& f = form();
    f.CardNumber->setText("4012000033330026");
    f.txtCVV2->setText("123");
    f.SaleAmount->setText("12.34");
    f.edtFirstname->setText("Ann");
    f.edtCity->setText("Ottawa");
    // The list entry has the form code>name, and the part before the ">" is what goes out:
    // "ON>Ontario" becomes <state>ON</state> in kSaleDocument.
    f.cbState->SetItemIndex(f.cbState->findText("ON>Ontario"));
  }

  // The sale's reply row as the sandbox's state says it must be: the latest entry of
  // the open batch.
  std::vector<std::string> ApprovedRow(const std::string& amount) const {
    // The state is held in a local because entry below refers into it and must not outlive it. It
    // is a snapshot: call this after the sale in question and before another one enters the batch.
    const sandbox::SiteState site = sandbox_.Site(kRetailSite);
    // back() needs a non-empty batch, so at least one sale must have been approved before this is
    // called.
    const sandbox::BatchEntry& entry = site.open_batch.back();
    // Card type and last four digits are fixed to the card number from SetUp ("...0026" gives
    // "0026"), and client_transref is empty because SetUp enters no reference. A test that uses
    // another card or a reference cannot use this row as it is.
    return {"Approved",
            "0",
            "Approved",
            std::to_string(entry.gate_id),
            entry.auth_code,
            "Sale",
            amount,
            "VISA",
            "0026",
            "",
            std::to_string(site.batch_number),
            ""};
  }
};

// Compared as one string, so the order of the elements counts as much as their values. The CVV2
// entered in SetUp has no element here. Expiry and country are not entered in this class's SetUp
// but are still expected.
constexpr const char* kSaleDocument =
    "<request><transtype>Sale</transtype><amount>12.34</amount><cardnumber>4012000033330026</cardnumber>"
    "<expmonth>03</expmonth><expyear>2031</expyear><cardpresent>no</cardpresent><corporatecard>no</corporatecard>"
    "<allow_duplicates>no</allow_duplicates><first_name>Ann</first_name><city>Ottawa</city><state>ON</state>"
    "<country>US</country></request>";

// --- Submission on both paths ------------------------------------------------------

TEST_F(Form1Transactions, RawPathPostsTheEnvelopeToTransUrlAndShowsTheReply) {
  // The click returns after the whole exchange has finished, so the checks can follow without
  // waiting. An unexpected error box is looked for first, since it explains any later failure.
  Click(form().btnSubmit);
  EXPECT_THAT(Messages(dialogs_), IsEmpty());

  // Two views of the same call: this one is the HTTP request as it came in, with headers and body
  // text, while LastRequest below gives the SOAP envelope after parsing.
  const sandbox::ReceivedRequest received = sandbox_.LastReceived();
  EXPECT_EQ(received.request_line, "POST /wswebservices/transact.asmx HTTP/1.1");
  EXPECT_EQ(received.Header("User-Agent"), ClientUserAgent());
  EXPECT_TRUE(received.tls);
  EXPECT_THAT(received.body, HasSubstr("<soap12:Envelope"));
  const sandbox::SoapRequest request = LastRequest();
  // The raw path speaks SOAP 1.2. The typed path's test expects 1.1 for the same operation.
  EXPECT_EQ(request.version, sandbox::SoapVersion::k12);
  EXPECT_EQ(request.operation, "PostXML");
  EXPECT_EQ(request.operation_namespace, services::kTransactNamespace);
  // ElementsAre fixes the order of the parameters and rules out extra ones. XMLData is compared
  // after the envelope's escaping has been undone, which is why it can equal kSaleDocument with
  // its plain angle brackets.
  EXPECT_THAT(request.fields, ElementsAre(std::pair<std::string, std::string>{"clientid", "1032"},
                                          std::pair<std::string, std::string>{"siteid", "228226448"},
                                          std::pair<std::string, std::string>{"priceid", "74"},
                                          std::pair<std::string, std::string>{"password", kPassword},
                                          std::pair<std::string, std::string>{"ver", "V1.0"},
                                          std::pair<std::string, std::string>{"product", build::kProductLabel},
                                          std::pair<std::string, std::string>{"key", kKey},
                                          std::pair<std::string, std::string>{"XMLData", kSaleDocument}));

  // ApprovedRow reads the open batch, so it has to be evaluated after the submission. The header
  // takes row 0 and the first reply row 1, which is also the row expected to be selected below.
  EXPECT_EQ(Cells(*form().ResponseGrid), (Rows{kSaleReplyHeader, ApprovedRow("12.34")}));
  EXPECT_TRUE(form().ResponseGrid->Visible());
  EXPECT_TRUE(form().Panel1->isVisibleTo(&form()));
  EXPECT_TRUE(form().btnSubmit->isEnabled());
  EXPECT_EQ(form().ReplyCount, 1);
  EXPECT_EQ(form().ResponseGrid->SelectedRows(), std::vector<int>{1});  // the parse selects the last row
}

// Swipe's test track goes out in place of the card number and expiry, and its card has
// not expired: the sandbox approves it by its own date.
TEST_F(Form1Transactions, TheSwipedTestCardIsApproved) {
  // With the typed number gone, the swiped track is the one source of card data left for the sale.
  form().CardNumber->clear();
  Click(form().btnSwipe);
  Click(form().btnSubmit);
  EXPECT_THAT(Messages(dialogs_), IsEmpty());
  // The track is read back from the form instead of being written here, so the check holds for
  // whatever track the button fills in. Field's result is dereferenced unchecked: a request
  // without XMLData breaks the test here.
  EXPECT_EQ(sandbox::ReadTransactionRequest(*LastRequest().Field("XMLData")).Get("trackdata"),
            form().TrackData->text().toStdString());
  const auto rows = Cells(*form().ResponseGrid);
  // Header plus one reply. The assertion has to stop the test on any other size, because rows[1]
  // is indexed right after it.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], "Approved");
  EXPECT_EQ(rows[1][2], "Approved");
}

TEST_F(Form1Transactions, TypedPathGoesToTheBuiltInAddressWhateverTransUrlSays) {
  UseTypedPath(true);
  // A port nobody listens on, so a typed call that did use this edit would fail to connect and
  // raise an error box instead of reaching the sandbox.
  form().TransUrl->setText(
      QString::fromStdString("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/nowhere"));
  Click(form().btnSubmit);
  EXPECT_THAT(Messages(dialogs_), IsEmpty());

  const sandbox::ReceivedRequest received = sandbox_.LastReceived();
  EXPECT_EQ(received.request_line, "POST /wswebservices/transact.asmx HTTP/1.1");
  // The Host header names the built-in address although the sandbox took the connection:
  // redirecting changes where the client connects, not the URL it asks for.
  EXPECT_EQ(received.Header("Host"), std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort));
  EXPECT_EQ(received.Header("User-Agent"), ClientUserAgent());
  EXPECT_THAT(received.body, HasSubstr("<SOAP:Envelope"));  // rewritten by the hook
  const sandbox::SoapRequest request = LastRequest();
  EXPECT_EQ(request.version, sandbox::SoapVersion::k11);
  EXPECT_EQ(request.operation, "PostXML");
  // The same eight parameters in the same order as on the raw path, though another serialiser
  // wrote them.
  EXPECT_THAT(FieldNames(request.fields),
              ElementsAre("clientid", "siteid", "priceid", "password", "ver", "product", "key", "XMLData"));
  EXPECT_EQ(*request.Field("clientid"), "1032");
  EXPECT_EQ(*request.Field("siteid"), "228226448");
  EXPECT_EQ(*request.Field("priceid"), "74");
  EXPECT_EQ(*request.Field("password"), "pass-word");
  EXPECT_EQ(*request.Field("key"), "the-key");
  EXPECT_EQ(*request.Field("XMLData"), kSaleDocument);

  EXPECT_EQ(Cells(*form().ResponseGrid), (Rows{kSaleReplyHeader, ApprovedRow("12.34")}));
  EXPECT_TRUE(form().Panel1->isVisibleTo(&form()));
  EXPECT_TRUE(form().btnSubmit->isEnabled());
}

TEST_F(Form1Transactions, RequestDocumentElementByElementOnBothPaths) {
  TForm1& f = form();
  // Track data is entered while SetUp's card number is still in its edit. The expected document
  // has trackdata and no cardnumber, expmonth or expyear, so the track takes precedence over the
  // typed card.
  f.TrackData->setText("%B4012000033330026^TEST/CARD^3103101?");
  f.cbCardPresent->setChecked(true);
  f.cbSaleDuplicates->setChecked(true);
  // Replaces the "123" from SetUp with "N/A" in the CVV2 edit, as the last check of the loop
  // confirms.
  f.cbCVV2Illegible->setChecked(true);
  f.edtReference->setText("R-1");
  f.cbCountry->setCurrentText("CA>Canada");
  // The text has no ">", so there is no code to cut out, whereas "CA>Canada" above is sent as
  // "CA".
  f.cbState->setCurrentText("Quebec");  // typed by hand: sent whole
  // The form is filled once and submitted on each path, so one expected list proves that both
  // paths build the same document from the same fields.
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);
    Click(f.btnSubmit);
    const sandbox::TransactionRequest document = sandbox::ReadTransactionRequest(*LastRequest().Field("XMLData"));
    // An exact list: an element that is sent without being expected fails the test just as a
    // missing one does.
    EXPECT_THAT(document.fields,
                ElementsAre(std::pair<std::string, std::string>{"transtype", "Sale"},
                            std::pair<std::string, std::string>{"amount", "12.34"},
                            std::pair<std::string, std::string>{"trackdata", "%B4012000033330026^TEST/CARD^3103101?"},
                            std::pair<std::string, std::string>{"cardpresent", "yes"},
                            std::pair<std::string, std::string>{"corporatecard", "no"},
                            std::pair<std::string, std::string>{"allow_duplicates", "yes"},
                            std::pair<std::string, std::string>{"client_transref", "R-1"},
                            std::pair<std::string, std::string>{"first_name", "Ann"},
                            std::pair<std::string, std::string>{"city", "Ottawa"},
                            std::pair<std::string, std::string>{"state", "Quebec"},
                            std::pair<std::string, std::string>{"country", "CA"}));
    EXPECT_EQ(f.txtCVV2->text(), "N/A");  // shown, never sent
  }
}

// The gateway reads XMLData's text: "&lt;" in a value arrives there as "<" on both
// paths (and makes the document the gateway reads malformed, as it always has).
TEST_F(Form1Transactions, EscapedLessThanInAValueReachesTheGatewayAsLessThan) {
  form().edtReference->setText("ref&lt;1");
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);
    Click(form().btnSubmit);
    // Searched as plain text and not read with ReadTransactionRequest, since the bare "<" leaves
    // the document malformed.
    EXPECT_THAT(*LastRequest().Field("XMLData"), HasSubstr("<client_transref>ref<1</client_transref>"));
  }
}

TEST_F(Form1Transactions, VoidCarriesTheGateIdOfTheSale) {
  Click(form().btnSubmit);
  // The id has to be taken before the second click, because the void removes the sale from the
  // open batch, as the empty batch below shows.
  const std::string gate_id = std::to_string(sandbox_.Site(kRetailSite).open_batch.back().gate_id);
  form().cbTransactionType->setCurrentText("Void");
  // The ticket number edit supplies the document's gateid element for a void.
  form().edtTicketNumber->setText(QString::fromStdString(gate_id));
  Click(form().btnSubmit);
  const sandbox::TransactionRequest document = sandbox::ReadTransactionRequest(*LastRequest().Field("XMLData"));
  EXPECT_EQ(document.Get("gateid"), gate_id);
  EXPECT_THAT(sandbox_.Site(kRetailSite).open_batch, IsEmpty());
  // Cell takes the column first and then the row, the reverse of indexing the result of Cells.
  // Column 0 of row 2 is the result of the second reply, after the header and the sale.
  EXPECT_EQ(form().ResponseGrid->Cell(0, 2), "Approved");
  EXPECT_EQ(form().ResponseGrid->Cell(5, 2), "Void");
}

// --- A series of replies -----------------------------------------------------------

TEST_F(Form1Transactions, SecondReplyAddsARowUnderTheFirstOnesHeader) {
  Click(form().btnSubmit);
  // Taken before the second submission, while the approved sale is certain to be the latest entry
  // of the batch.
  const std::vector<std::string> first = ApprovedRow("12.34");
  form().SaleAmount->setText("20.05");  // the sandbox declines amounts ending in 05
  Click(form().btnSubmit);
  const Rows cells = Cells(*form().ResponseGrid);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0], kSaleReplyHeader);
  EXPECT_EQ(cells[1], first);
  // Just result, responsecode and description are compared. The remaining cells of a declined
  // reply are left open, as ApprovedRow describes approved sales alone.
  EXPECT_THAT(std::vector<std::string>(cells[2].begin(), cells[2].begin() + 3),
              ElementsAre("Declined", "05", "Do Not Honor"));
  EXPECT_EQ(form().ReplyCount, 2);
  EXPECT_EQ(form().AcceptedCount, 1);
  EXPECT_EQ(form().DeclinedCount, 1);
  // The selection moves on to the newest reply: row 1 after the first, row 2 now.
  EXPECT_EQ(form().ResponseGrid->SelectedRows(), std::vector<int>{2});
}

TEST_F(Form1Transactions, PageChangeStartsAFreshGrid) {
  Click(form().btnSubmit);
  // Leaving the page and coming back ends the series, so the next reply counts as a first one.
  // Without that the grid would hold three rows, the header and both sales, instead of the two
  // expected below.
  form().pcTransactions->setCurrentIndex(3);
  form().pcTransactions->setCurrentIndex(0);
  form().SaleAmount->setText("30.00");
  Click(form().btnSubmit);
  EXPECT_EQ(Cells(*form().ResponseGrid), (Rows{kSaleReplyHeader, ApprovedRow("30.00")}));
}

// --- Errors ------------------------------------------------------------------------

TEST_F(Form1Transactions, ErrorAnswerShowsItsMessageAndLeavesTheGridUnchanged) {
  // An approved sale comes first so that there is a grid to compare with and the error answer is
  // the second reply of the series.
  Click(form().btnSubmit);
  const Rows before = Cells(*form().ResponseGrid);
  form().CardNumber->setText("4012000033330027");  // fails the check digit
  // Starts as true, so the EXPECT_FALSE below also fails if the observer's callback did not run.
  bool submit_enabled_at_box = true;
  // The callback samples the button at the moment the box is shown. Submit must still be disabled
  // then, and enabled again once the click has returned.
  ObservingDialogs observer([&] { submit_enabled_at_box = form().btnSubmit->isEnabled(); });
  Click(form().btnSubmit);
  ASSERT_EQ(observer.Messages().size(), 1u);
  EXPECT_EQ(observer.Messages()[0].icon, ui::Dialogs::Icon::Critical);
  EXPECT_EQ(observer.Messages()[0].text, "Transaction Error: 12 response: Invalid Card");
  EXPECT_FALSE(submit_enabled_at_box);
  EXPECT_TRUE(form().btnSubmit->isEnabled());
  EXPECT_EQ(Cells(*form().ResponseGrid), before);
  EXPECT_EQ(form().ReplyCount, 2);  // only the first reply of a series resets it
}

TEST_F(Form1Transactions, ErrorAnswerAsFirstReplyResetsTheSeriesAndShowsNoGrid) {
  UseTypedPath(true);
  form().CardNumber->setText("4012000033330027");
  Click(form().btnSubmit);
  EXPECT_THAT(Messages(dialogs_), ElementsAre("Transaction Error: 12 response: Invalid Card"));
  // An error answer later in a series is counted, giving 2 in the test above, but as the first
  // reply it puts the count back to 0.
  EXPECT_EQ(form().ReplyCount, 0);
  EXPECT_FALSE(form().Panel1->isVisibleTo(&form()));
  // The next reply is a first reply again: it brings its header row.
  form().CardNumber->setText("4012000033330026");
  Click(form().btnSubmit);
  EXPECT_EQ(Cells(*form().ResponseGrid), (Rows{kSaleReplyHeader, ApprovedRow("12.34")}));
}

TEST_F(Form1Transactions, TypedPathIdentifierThatIsNoNumberSendsNothing) {
  UseTypedPath(true);
  // Each case spoils one identifier: letters, a space between digits, and a decimal point. The
  // expected message quotes the text exactly as it was entered.
  struct Case {
    QLineEdit* edit;
    const char* text;
    const char* message;  // names the field
  } cases[] = {{form().ClientID, "abc", "Client ID: 'abc' is not a valid integer value"},
               {form().SiteID, "22822 6448", "Site ID: '22822 6448' is not a valid integer value"},
               {form().PriceID, "7.4", "Price ID: '7.4' is not a valid integer value"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The good value is kept and put back at the end of the pass, so just one field is wrong at a
    // time and the message must name that one.
    const QString kept = c.edit->text();
    c.edit->setText(c.text);
    // Read afresh in each pass because the count keeps growing: a submission stopped by a bad
    // identifier still adds one, although nothing reaches the sandbox.
    const int reply_count = form().ReplyCount;
    ObservingDialogs observer([] {});
    Click(form().btnSubmit);
    ASSERT_EQ(observer.Messages().size(), 1u);
    EXPECT_EQ(observer.Messages()[0].text, c.message);
    EXPECT_EQ(observer.Messages()[0].icon, ui::Dialogs::Icon::Critical);
    EXPECT_THAT(sandbox_.Received(), IsEmpty());
    EXPECT_TRUE(form().btnSubmit->isEnabled());
    EXPECT_EQ(form().ReplyCount, reply_count + 1);
    EXPECT_FALSE(form().Panel1->isVisibleTo(&form()));
    c.edit->setText(kept);
  }
}

// The CA bundle edit takes effect when it changes, for the calls after it.
TEST_F(Form1Transactions, TheCaBundleEditDecidesWhichCertificatesTheNextCallTrusts) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);
    // The second pass starts with the bundle restored by the first, so it must be cleared again
    // for the typed path to see the failure too.
    form().CaBundle->clear();
    ObservingDialogs observer([] {});
    Click(form().btnSubmit);
    ASSERT_EQ(observer.Messages().size(), 1u);
    EXPECT_EQ(observer.Messages()[0].text,
              "SSL certificate problem: unable to get local issuer certificate\r\n\r\nThe connection failed before "
              "the request went out: nothing was sent to the gateway.");
    form().CaBundle->setText(QString::fromStdString(SandboxRunner::CaFile().string()));
    // Each pass uses its own amount, so the second approved sale does not repeat the first.
    form().SaleAmount->setText(typed ? "2.00" : "3.00");
    Click(form().btnSubmit);
    // The observer lives through both clicks of a pass. A count still at 1 means the second click
    // raised no box.
    EXPECT_EQ(observer.Messages().size(), 1u);
    EXPECT_EQ(form().ResponseGrid->Cell(0, form().ResponseGrid->RowCount() - 1), "Approved");
  }
  // Four submissions, two on each path, of which the two with an empty bundle ended during the TLS
  // handshake.
  EXPECT_EQ(sandbox_.Received().size(), 2u);  // only the calls that trusted the sandbox reached it
}

TEST_F(Form1Transactions, RawPathSendsIdentifiersAsText) {
  form().ClientID->setText("abc");
  // The counterpart of the typed path's integer check: here the same "abc" raises no conversion
  // error and goes out unchanged.
  Click(form().btnSubmit);
  EXPECT_EQ(*LastRequest().Field("clientid"), "abc");
}

TEST_F(Form1Transactions, TransportErrorEndsTheSubmissionWithSubmitEnabled) {
  const int closed = ClosedLoopbackPort();
  // A regular expression because the elapsed milliseconds differ from run to run. MatchesRegex
  // must match the whole text, so the dots of the address and the final full stop are escaped.
  const std::string refused = "Failed to connect to 127\\.0\\.0\\.1 port " + std::to_string(closed) +
                              " after [0-9]+ ms: Couldn't connect to server\r\n\r\nThe connection failed before "
                              "the request went out: nothing was sent to the gateway\\.";
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);
    LogBoxes(true, true);
    // Cleared in each pass, so the lines compared below belong to this path alone.
    form().log().Clear();
    // Both ways out lead to the same closed port: the raw path through the edit, and the typed
    // path, which ignores the edit, through the redirection of its built-in address.
    form().TransUrl->setText(QString::fromStdString("https://127.0.0.1:" + std::to_string(closed) + "/x"));
    form().Gateway().RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                                         "127.0.0.1:" + std::to_string(closed));
    ObservingDialogs observer([] {});
    Click(form().btnSubmit);
    ASSERT_EQ(observer.Messages().size(), 1u);
    EXPECT_EQ(observer.Messages()[0].icon, ui::Dialogs::Icon::Critical);
    EXPECT_THAT(observer.Messages()[0].text, MatchesRegex(refused));
    EXPECT_TRUE(form().btnSubmit->isEnabled());
    EXPECT_FALSE(form().Panel1->isVisibleTo(&form()));
    // The lines before the post stay; no reply line follows.
    if (typed) {
      // The envelope is matched by its beginning, because no request arrived at the sandbox whose
      // body could be compared with the log.
      EXPECT_THAT(LogLines(), ElementsAreArray(TypedRequestEcho(
                                  "PostXML", SerialisedAsLogged("PostXML"),
                                  StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP:Envelope"))));
    } else {
      EXPECT_THAT(LogLines(),
                  ElementsAreArray(RawRequestEcho(true, true, StartsWith("<?xml"), services::PostXMLAction)));
    }
  }
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
}

// Submit is disabled while its call runs, which passes the focus on; it gets the focus
// back at the end, so the space bar submits again (the focus used to stay in First Name).
TEST_F(Form1Transactions, SubmitKeepsTheFocusThroughASubmission) {
  // Qt reports a focus widget just for the active window, so without this the focusWidget checks
  // would see null.
  QApplication::setActiveWindow(&form());
  form().SaleAmount->setText("4.00");
  form().btnSubmit->setFocus();
  // keyClick delivers the key straight to the button whether or not it has the focus. The
  // focusWidget checks are therefore what proves that the focus came back.
  QTest::keyClick(form().btnSubmit, Qt::Key_Space);
  ASSERT_EQ(sandbox_.Received().size(), 1u);
  EXPECT_EQ(QApplication::focusWidget(), form().btnSubmit);
  QTest::keyClick(form().btnSubmit, Qt::Key_Space);
  EXPECT_EQ(sandbox_.Received().size(), 2u);
  EXPECT_EQ(QApplication::focusWidget(), form().btnSubmit);
}

// The error box of a refused connection keeps the transport's text; behind "Show
// Details..." it tells the URL, the path (the typed path's built-in address included)
// and the operation, and the system's reason.
TEST_F(Form1Transactions, ARefusedConnectionsBoxTellsWhereTheCallWentBehindShowDetails) {
  const int closed = ClosedLoopbackPort();
  const std::string typed_url = std::string(build::kMainHttpsOrigin) + "/wswebservices/transact.asmx";
  const std::string raw_url = "https://127.0.0.1:" + std::to_string(closed) + "/wswebservices/transact.asmx";
  form().TransUrl->setText(QString::fromStdString(raw_url));
  form().Gateway().RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                                       "127.0.0.1:" + std::to_string(closed));
  const struct {
    bool typed;
    std::string details;
  } cases[] = {
      {false, "URL: " + raw_url +
                  "\nPath: raw (\"Use HTTPRIO\" clear), the SOAP envelope posted as text\nOperation: PostXML\n"
                  "System error: Connection refused"},
      {true, "URL: " + typed_url +
                 "\nPath: typed (\"Use HTTPRIO\" checked), to the service's built-in address\nOperation: PostXML\n"
                 "System error: Connection refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed ? "typed" : "raw");
    UseTypedPath(c.typed);
    // dialogs_ collects the messages of the whole test, so each pass compares with the count
    // before its click and then looks at the newest message.
    const std::size_t asked = dialogs_.Asked(ScriptedDialogs::Kind::Message).size();
    Click(form().btnSubmit);
    const auto messages = dialogs_.Asked(ScriptedDialogs::Kind::Message);
    ASSERT_EQ(messages.size(), asked + 1);
    EXPECT_EQ(messages.back().icon, ui::Dialogs::Icon::Critical);
    EXPECT_THAT(messages.back().text.toStdString(),
                MatchesRegex("Failed to connect to 127\\.0\\.0\\.1 port " + std::to_string(closed) +
                             " after [0-9]+ ms: Couldn't connect to server\r\n\r\nThe connection failed before "
                             "the request went out: nothing was sent to the gateway\\."));
    // The details hold no timing, so they can be compared exactly, unlike the message text above.
    EXPECT_EQ(messages.back().details.toStdString(), c.details);
  }
}

// --- Log lines ---------------------------------------------------------------------

TEST_F(Form1Transactions, RawPathLogLines) {
  // The first argument switches the logging of the request and the second that of the reply. With
  // both off, the raw path still writes its empty line, while the typed path writes nothing.
  LogBoxes(false, false);
  form().log().Clear();
  Click(form().btnSubmit);
  EXPECT_THAT(LogLines(), ElementsAre(""));  // one empty line per transaction

  LogBoxes(true, true);
  form().log().Clear();
  Click(form().btnSubmit);
  ASSERT_FALSE(LogLines().empty());
  // The request, then the reply piece by piece from its declaration on, then the
  // whole reply.
  const std::string reply = LogLines().back();
  EXPECT_THAT(reply, StartsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
  EXPECT_THAT(reply, HasSubstr("<PostXMLResult><reply>"));
  // The expected echo is built from the body the sandbox received, passed through AsLogged, which
  // masks the password and the key the way the log does. The two checks below make sure the
  // masking took place.
  const std::string request = sandbox_.LastReceived().body;
  EXPECT_THAT(AsLogged(request), HasSubstr("<password>********</password>"));
  EXPECT_THAT(AsLogged(request), HasSubstr("<key>********</key>"));
  EXPECT_TRUE(EchoThenReply(LogLines(), RawRequestEcho(true, true, AsLogged(request), services::PostXMLAction)));
  // The request echo takes up indexes 0 to 5, so the reply's first piece is at 6. at() throws if
  // the log is shorter, where operator[] would read past the end.
  EXPECT_EQ(LogLines().at(6), "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
}

TEST_F(Form1Transactions, TypedPathLogLines) {
  UseTypedPath(true);
  LogBoxes(false, false);
  form().log().Clear();
  Click(form().btnSubmit);
  EXPECT_THAT(LogLines(), IsEmpty());

  // Request logging alone. No clearing is needed, as the log was just found empty.
  LogBoxes(true, false);
  Click(form().btnSubmit);
  EXPECT_THAT(LogLines(), ElementsAreArray(TypedRequestEcho("PostXML", SerialisedAsLogged("PostXML"),
                                                            AsLogged(sandbox_.LastReceived().body))));

  LogBoxes(false, true);
  form().log().Clear();
  form().SaleAmount->setText("13.00");  // not a duplicate of the sale before
  Click(form().btnSubmit);
  // The reply piece by piece, then whole: the result element's content.
  EXPECT_TRUE(EchoThenReply(LogLines(), {}));
  // There is no XML declaration before it, unlike on the raw path, because the typed path logs the
  // content of the result element and not the whole response.
  EXPECT_EQ(LogLines().at(0), "<reply>");
  EXPECT_THAT(LogLines().back(), StartsWith("<reply><result>Approved</result>"));
}

TEST_F(Form1Transactions, NoPasswordOrKeyEverReachesTheLog) {
  TForm1& f = form();
  // The value contains markup characters, so it has to be escaped in the envelope. That tests the
  // masking on text that differs from what was typed.
  f.PasswordID->setText("Pa55&<word>");
  f.KeyID->setText("KEY-SECRET-9");
  // The stored profile gets values of its own, so credentials taken from there and not from the
  // edits would be noticed in the log as well.
  f.BusinessProfiles[0].Password.text = "Stored-Pa55";
  f.BusinessProfiles[0].KeyID.text = "STORED-KEY";
  LogBoxes(true, true);
  for (const bool typed : {false, true}) {
    UseTypedPath(typed);
    Click(f.btnSubmit);
    // The envelope stayed well-formed: the gateway read the password as it was typed.
    EXPECT_EQ(*LastRequest().Field("password"), "Pa55&<word>");
  }
  // The close button is on another page. Closing a batch sends credentials too, through a
  // different operation, so its log lines need the same check.
  f.pcTransactions->setCurrentIndex(1);
  for (const bool typed : {false, true}) {
    UseTypedPath(typed);
    Click(f.btnCloseBatch);
  }
  // The second close finds no open batch; its error answer is logged up to the reply.
  EXPECT_THAT(Messages(dialogs_), ElementsAre("Transaction Error: 30 response: No Open Batch"));
  ASSERT_FALSE(LogLines().empty());
  // The log was not cleared in this test, so the lines of all four calls are searched. The
  // fragments contain no markup characters, so an escaped copy of a value would be found too.
  for (const std::string& line : LogLines()) {
    for (const char* secret : {"Pa55", "SECRET", "STORED"}) EXPECT_THAT(line, Not(HasSubstr(secret)));
  }
}

// SelectedRow is the result grid's, which the follow-up actions read; the response grid's
// selection is its own.
TEST_F(Form1Transactions, SelectingARowOfTheResultGridSetsSelectedRowAndOfTheResponseGridNot) {
  form().SaleAmount->setText("1.00");
  Click(form().btnSubmit);
  form().SaleAmount->setText("2.00");
  Click(form().btnSubmit);
  // The result grid needs five rows for index 4 to exist.
  form().ResultGrid->SetRowCount(5);
  form().ResultGrid->SelectRow(4);
  EXPECT_EQ(form().SelectedRow, 4);
  // Row 1 differs both from the 4 held in SelectedRow and from row 2, which the last reply
  // selected. The checks can therefore tell a real change of selection from a leftover one.
  form().ResponseGrid->SelectRow(1);
  EXPECT_EQ(form().SelectedRow, 4);
  EXPECT_EQ(form().ResponseGrid->SelectedRows(), std::vector<int>{1});
}

}  // namespace
}  // namespace kavron::testing
