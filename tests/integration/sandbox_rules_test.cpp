// The sandbox gateway's rules, over loopback in both of the client's wire forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <pugixml.hpp>

#include <string>

#include "build_constants.h"
#include "platform/http_client.h"
#include "services/soap_contract.h"
#include "services/soap_serializer.h"
#include "services/transact_contract.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

// Drives the sandbox gateway over loopback and checks how it judges, stores and answers
// transactions. The parameterised tests post through a fixture that wraps a request document in
// the current wire form's envelope and cuts the reply document back out of the SOAP answer. They
// compare a short verdict or the whole text, and often the site's stored state too. Requests
// within a test share one sandbox, so gate ids, batch numbers and duplicate verdicts depend on the
// order of calls. The later tests create their own sandbox and cover the choice of operation, form
// data, namespace prefixes and unserved paths.
constexpr std::int32_t kSite = 228226448;
// Both numbers must pass the Luhn check, or the approvals below turn into Error 12. For this one
// the doubled digits give 8 + 7 * 2 = 22 and the others 8, and the sum 30 is divisible by 10.
constexpr const char* kVisa = "4111111111111111";
constexpr const char* kMasterCard = "5555555555554444";

// GoogleTest builds a new fixture for each test and wire form, so each starts with an empty
// sandbox. The literal gate id 100001 and batch number 1 in the tests rely on that.
class SandboxRules : public ::testing::TestWithParam<WireForm> {
 protected:
  // Sends the same Content-Type and an empty SOAPAction for both wire forms, so the envelope
  // itself is what tells the gateway which SOAP version it received.
  HttpResponse Post(const std::string& envelope) {
    return http_.Post(sandbox_.HttpTransactUrl(), envelope,
                      {{"Content-Type", std::string(services::kSoapContentType)}, {"SOAPAction", ""}});
  }
  // The reply document of a PostXML request carrying document.
  std::string Transact(const std::string& document) {
    return ElementText(Post(PostXmlEnvelope(GetParam(), document)).body, "PostXMLResult");
  }
  // An empty batch number closes whichever batch is open at the time; a number has to match the
  // open batch.
  std::string CloseBatch(std::string_view batch_number = "") {
    return ElementText(Post(CloseBatchEnvelope(GetParam(), TestConnectionSettings(), batch_number)).body,
                       "CloseBatchResult");
  }

  // Declared before the client, so that it is destroyed after it: members are destroyed in reverse
  // order, and the client is gone before the sandbox it talks to.
  SandboxRunner sandbox_;
  HttpClient http_;
};

// Supplies the suffix of the generated test names. GoogleTest requires these to be unique and made
// of letters, digits and underscores.
std::string FormName(const ::testing::TestParamInfo<WireForm>& info) {
  return info.param == WireForm::kTyped ? "Typed" : "Raw";
}

INSTANTIATE_TEST_SUITE_P(BothWireForms, SandboxRules, ::testing::Values(WireForm::kTyped, WireForm::kRaw), FormName);

TEST_P(SandboxRules, ApprovesASaleInTheEnvelopeOfTheRequestsVersion) {
  const HttpResponse response = Post(PostXmlEnvelope(GetParam(), SaleDocument(kVisa, "10.00")));

  // The raw form posts a SOAP 1.2 envelope and the typed form a SOAP 1.1 one. The expected content
  // type and envelope namespace both follow from this flag.
  const bool soap12 = GetParam() == WireForm::kRaw;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.content_type, soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8");
  // The host comes from the build's constants because it occurs in the receipt address as well as
  // in the response namespace; a literal here would break when the build uses another host.
  const std::string host = build::kNamespaceHost;
  const std::string reply =
      "<reply><result>Approved</result><responsecode>0</responsecode><description>Approved</description>"
      "<gateid>100001</gateid><authcode>907919</authcode><responseurl>http://" +
      host +
      "/receipts/100001"
      "</responseurl><datablock><transtype>Sale</transtype><amount>10.00</amount><cardtype>VISA</cardtype>"
      "<last4>1111</last4><client_transref></client_transref><batchnumber>1</batchnumber></datablock></reply>";
  // The reply sits in PostXMLResult as nested elements, not as escaped text. The comparison covers
  // the whole body, so a change in attribute order, spacing or an empty element's form fails here.
  EXPECT_EQ(response.body,
            std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") +
                std::string(soap12 ? services::kSoap12EnvelopeNamespace : services::kSoap11EnvelopeNamespace) +
                "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/"
                "XMLSchema\"><soap:Body><PostXMLResponse xmlns=\"http://" +
                host +
                "/TransGateway/Transact\">"
                "<PostXMLResult>" +
                reply + "</PostXMLResult></PostXMLResponse></soap:Body></soap:Envelope>");

  // kSite has to equal the site id in the default connection settings, since the envelope was
  // built with those; otherwise this would read a site without the sale.
  const sandbox::SiteState site = sandbox_.Site(kSite);
  ASSERT_EQ(site.open_batch.size(), 1u);
  EXPECT_EQ(site.open_batch[0].gate_id, 100001);
  EXPECT_EQ(site.open_batch[0].amount_cents, 1000);
  EXPECT_EQ(site.open_batch[0].card_number, kVisa);
}

// The reply's result, response code and description, as "Approved 0 Approved".
std::string Verdict(const std::string& reply) {
  // Joins the three fields with single blanks, so a reply that lacks them shows up as blanks in
  // the failure message instead of matching an expected verdict.
  return ElementText(reply, "result") + " " + ElementText(reply, "responsecode") + " " +
         ElementText(reply, "description");
}

// The cases also fix the order of the gateway's checks. "Refund" without a card answers 10 and not
// 12, so the type is judged before the card, and a void with a bad gate id answers 20 although it
// has no amount. The cents pick a decline: 10.05 gives code 05 and 7.51 gives 51. Track data
// replaces card number and expiry; in both readable tracks 9912 means December of year 99, which
// counts as still to come.
TEST_P(SandboxRules, DecidesEachTransactionByItsCardAmountAndType) {
  struct Case {
    const char* name;
    std::string document;
    const char* verdict;
  } cases[] = {
      {"sale", SaleDocument(kVisa, "10.00"), "Approved 0 Approved"},
      {"amount with cents 05", SaleDocument(kVisa, "10.05"), "Declined 05 Do Not Honor"},
      {"amount with cents 51", SaleDocument(kVisa, "7.51"), "Declined 51 Insufficient Funds"},
      {"card failing the Luhn check", SaleDocument("4111111111111112", "10.00"), "Error 12 Invalid Card"},
      {"empty card number", SaleDocument("", "10.00"), "Error 12 Invalid Card"},
      {"card number with a blank", SaleDocument("4111 1111 1111 1111", "10.00"), "Error 12 Invalid Card"},
      {"empty amount", SaleDocument(kVisa, ""), "Error 13 Invalid Amount"},
      {"zero amount", SaleDocument(kVisa, "0.00"), "Error 13 Invalid Amount"},
      {"three decimals", SaleDocument(kVisa, "1.005"), "Error 13 Invalid Amount"},
      {"amount padded on the left", SaleDocument(kVisa, "          12.5"), "Approved 0 Approved"},
      {"expired card",
       RequestDocument(
           {{"transtype", "Sale"}, {"amount", "1.00"}, {"cardnumber", kVisa}, {"expmonth", "1"}, {"expyear", "2001"}}),
       "Declined 54 Expired Card"},
      {"month 13",
       RequestDocument(
           {{"transtype", "Sale"}, {"amount", "1.00"}, {"cardnumber", kVisa}, {"expmonth", "13"}, {"expyear", "2099"}}),
       "Error 14 Invalid Expiry Date"},
      {"empty expiry",
       RequestDocument(
           {{"transtype", "Sale"}, {"amount", "1.00"}, {"cardnumber", kVisa}, {"expmonth", ""}, {"expyear", ""}}),
       "Error 14 Invalid Expiry Date"},
      {"track 2 data",
       RequestDocument({{"transtype", "Sale"}, {"amount", "2.00"}, {"trackdata", ";4111111111111111=99121010000?"}}),
       "Approved 0 Approved"},
      {"track 1 data",
       RequestDocument(
           {{"transtype", "Auth"}, {"amount", "2.00"}, {"trackdata", "%B5555555555554444^DOE/JO^9912101?"}}),
       "Approved 0 Approved"},
      {"unreadable track data", RequestDocument({{"transtype", "Sale"}, {"amount", "2.00"}, {"trackdata", "garbage"}}),
       "Error 12 Invalid Card"},
      {"unknown type", RequestDocument({{"transtype", "Refund"}, {"amount", "2.00"}}),
       "Error 10 Invalid Transaction Type"},
      {"empty type", RequestDocument({{"transtype", ""}, {"amount", "2.00"}}), "Error 10 Invalid Transaction Type"},
      {"type in capitals",
       RequestDocument({{"transtype", "SALE"},
                        {"amount", "3.00"},
                        {"cardnumber", kMasterCard},
                        {"expmonth", "06"},
                        {"expyear", "99"}}),
       "Approved 0 Approved"},
      {"check verification of an account number",
       RequestDocument({{"transtype", "Checkver"}, {"amount", "4.00"}, {"cardnumber", "123456789"}}),
       "Approved 0 Approved"},
      {"balance needs no amount",
       RequestDocument(
           {{"transtype", "Balance"}, {"amount", ""}, {"cardnumber", kVisa}, {"expmonth", "12"}, {"expyear", "2099"}}),
       "Approved 0 Approved"},
      {"force without gate id or auth code",
       RequestDocument({{"transtype", "Force"},
                        {"amount", "5.00"},
                        {"cardnumber", kVisa},
                        {"expmonth", "12"},
                        {"expyear", "2099"},
                        {"gateid", ""}}),
       "Error 15 Invalid Auth Code"},
      {"void without gate id", RequestDocument({{"transtype", "Void"}, {"amount", "1.00"}, {"gateid", ""}}),
       "Error 20 Invalid Gate ID"},
      {"void of a gate id that is no number", RequestDocument({{"transtype", "Void"}, {"gateid", "12a"}}),
       "Error 20 Invalid Gate ID"},
      {"void of an unknown gate id", RequestDocument({{"transtype", "Void"}, {"gateid", "999999"}}),
       "Error 25 Transaction Not Found"},
  };
  // The cases share one open batch, so a new case that expects approval needs a type, card and
  // amount that no earlier approved case used. A second Visa sale of 10.00 would answer Declined
  // 94.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Verdict(Transact(c.document)), c.verdict);
  }
}

// The transaction type and amount are echoed even in an error, while card type and last four
// digits stay empty for a refused card. With no gate id, the receipt address ends right after its
// last slash.
TEST_P(SandboxRules, AnErrorAnswerCarriesErrorCodeAndDescriptionButNoGateId) {
  const std::string reply = Transact(SaleDocument("4111111111111112", "10.00"));
  const std::string host = build::kNamespaceHost;
  EXPECT_EQ(reply,
            "<reply><result>Error</result><responsecode>12</responsecode><description>Invalid Card</description>"
            "<gateid></gateid><authcode></authcode><responseurl>http://" +
                host +
                "/receipts/</responseurl>"
                "<datablock><transtype>Sale</transtype><amount>10.00</amount><cardtype></cardtype><last4></last4>"
                "<client_transref></client_transref><batchnumber>1</batchnumber></datablock></reply>");
  // An error must leave no trace in the batch, or it would be counted and totalled when the batch
  // closes.
  EXPECT_TRUE(sandbox_.Site(kSite).open_batch.empty());
}

// A decline differs from an error in that it does use up a gate id; it shares with it the empty
// auth code and the absence from the open batch.
TEST_P(SandboxRules, DeclinesAGivenGateIdButKeepsOnlyApprovals) {
  const std::string declined = Transact(SaleDocument(kVisa, "10.05"));
  EXPECT_EQ(ElementText(declined, "gateid"), "100001");
  EXPECT_EQ(ElementText(declined, "authcode"), "");
  EXPECT_TRUE(sandbox_.Site(kSite).open_batch.empty());
}

TEST_P(SandboxRules, DeclinesADuplicateUnlessDuplicatesAreAllowed) {
  // Has the same type, card and amount as the plain 20.00 sale below, so the flag is the one thing
  // that can turn its verdict from Declined 94 into an approval.
  const std::string allowed = RequestDocument({{"transtype", "Sale"},
                                               {"amount", "20.00"},
                                               {"cardnumber", kVisa},
                                               {"expmonth", "12"},
                                               {"expyear", "2099"},
                                               {"allow_duplicates", "yes"}});
  EXPECT_EQ(Verdict(Transact(SaleDocument(kVisa, "20.00"))), "Approved 0 Approved");
  EXPECT_EQ(Verdict(Transact(SaleDocument(kVisa, "20.00"))), "Declined 94 Duplicate Transaction");
  EXPECT_EQ(Verdict(Transact(allowed)), "Approved 0 Approved");
  EXPECT_EQ(Verdict(Transact(SaleDocument(kVisa, "20.01"))), "Approved 0 Approved");        // another amount
  EXPECT_EQ(Verdict(Transact(SaleDocument(kMasterCard, "20.00"))), "Approved 0 Approved");  // another card
  // Five sales were sent and one was declined as a duplicate, which leaves four entries. The sale
  // that was let through by its flag is stored like the others.
  EXPECT_EQ(sandbox_.Site(kSite).open_batch.size(), 4u);

  CloseBatch();  // a closed batch holds no duplicates any more
  EXPECT_EQ(Verdict(Transact(SaleDocument(kVisa, "20.00"))), "Approved 0 Approved");
}

// What leaves the open batch or the open authorisations is no duplicate any more: a
// voided sale, an authorisation that a force completed (now a force in the batch).
TEST_P(SandboxRules, ATransactionThatLeftIsNoDuplicate) {
  // The Auth is sent three times below with different outcomes: approved, declined while the first
  // is still open, and approved again once the Force has completed it.
  const auto auth = RequestDocument(
      {{"transtype", "Auth"}, {"amount", "40.00"}, {"cardnumber", kVisa}, {"expmonth", "12"}, {"expyear", "2099"}});
  const std::string sale = Transact(SaleDocument(kVisa, "30.00"));
  // A void needs just the gate id; neither card nor amount is given. It takes the 30.00 sale out
  // of the batch, and the identical sale that follows is approved.
  EXPECT_EQ(Verdict(Transact(RequestDocument({{"transtype", "Void"}, {"gateid", ElementText(sale, "gateid")}}))),
            "Approved 0 Approved");
  EXPECT_EQ(Verdict(Transact(SaleDocument(kVisa, "30.00"))), "Approved 0 Approved");

  const std::string authorised = Transact(auth);
  EXPECT_EQ(Verdict(Transact(auth)), "Declined 94 Duplicate Transaction");
  // The Force also works from the gate id alone. Here it names the first Auth, since the declined
  // second one never became an open authorisation.
  EXPECT_EQ(Verdict(Transact(RequestDocument({{"transtype", "Force"}, {"gateid", ElementText(authorised, "gateid")}}))),
            "Approved 0 Approved");
  EXPECT_EQ(Verdict(Transact(auth)), "Approved 0 Approved");
  // At this point the batch holds a Force of 40.00 on the same card and an Auth of 40.00 is open.
  // The approval shows that the transaction type is part of what makes a duplicate.
  EXPECT_EQ(Verdict(Transact(SaleDocument(kVisa, "40.00"))), "Approved 0 Approved");  // the force is no sale
}

TEST_P(SandboxRules, CloseBatchMovesTheOpenBatchIntoTheHistory) {
  Transact(SaleDocument(kVisa, "10.00"));
  Transact(SaleDocument(kMasterCard, "2.50"));
  // A credit with an empty gate id stands on its own and therefore has to bring its own card and
  // expiry, unlike one that names an earlier transaction.
  const std::string credit = RequestDocument({{"transtype", "Credit"},
                                              {"amount", "1.25"},
                                              {"cardnumber", kVisa},
                                              {"expmonth", "12"},
                                              {"expyear", "2099"},
                                              {"gateid", ""}});
  EXPECT_EQ(Verdict(Transact(credit)), "Approved 0 Approved");

  const std::string host = build::kNamespaceHost;
  // A credit counts as a transaction but is subtracted from the total: 10.00 + 2.50 - 1.25 = 11.25
  // over 3 entries, stored below as 1125 cents.
  EXPECT_EQ(CloseBatch(),
            "<reply><result>Approved</result><responsecode>0</responsecode><description>Batch Closed</description>"
            "<responseurl>http://" +
                host +
                "/batches/1</responseurl><datablock><batchnumber>1</batchnumber>"
                "<transactioncount>3</transactioncount><totalamount>11.25</totalamount></datablock></reply>");

  const sandbox::SiteState site = sandbox_.Site(kSite);
  EXPECT_TRUE(site.open_batch.empty());
  EXPECT_EQ(site.batch_number, 2);
  ASSERT_EQ(site.history.size(), 1u);
  EXPECT_EQ(site.history[0].batch_number, 1);
  EXPECT_EQ(site.history[0].entries.size(), 3u);
  EXPECT_EQ(site.history[0].total_cents, 1125);
  // The next sale lands in the batch that opened when the first one closed, so the reply carries
  // number 2.
  EXPECT_EQ(ElementText(Transact(SaleDocument(kVisa, "1.00")), "batchnumber"), "2");
}

// An empty batch is refused before anything is stored, both at the start and directly after a
// close.
TEST_P(SandboxRules, CloseBatchAnswersAnErrorForAnEmptyBatchOrAnotherBatchNumber) {
  EXPECT_EQ(Verdict(CloseBatch()), "Error 30 No Open Batch");
  Transact(SaleDocument(kVisa, "10.00"));
  // The refused number must leave the open batch as it was, since the next line still closes it as
  // number 1.
  EXPECT_EQ(Verdict(CloseBatch("7")), "Error 31 Batch Not Found");
  EXPECT_EQ(Verdict(CloseBatch("1")), "Approved 0 Batch Closed");
  EXPECT_EQ(Verdict(CloseBatch()), "Error 30 No Open Batch");
  // Four close requests were sent and one succeeded, so there is one history entry; refused closes
  // add none.
  EXPECT_EQ(sandbox_.Site(kSite).history.size(), 1u);
}

TEST_P(SandboxRules, TransactionsOnAGateIdActOnTheTransactionTheyName) {
  // Leaves card number and expiry empty, so whatever card data the replies and stored entries show
  // must come from the transaction that the gate id names.
  const auto on = [](const char* type, const std::string& gate_id, const char* amount) {
    return RequestDocument({{"transtype", type},
                            {"amount", amount},
                            {"cardnumber", ""},
                            {"expmonth", ""},
                            {"expyear", ""},
                            {"gateid", gate_id}});
  };
  const std::string sale = ElementText(Transact(SaleDocument(kVisa, "10.00")), "gateid");
  const std::string auth = ElementText(Transact(RequestDocument({{"transtype", "Auth"},
                                                                 {"amount", "30.00"},
                                                                 {"cardnumber", kMasterCard},
                                                                 {"expmonth", "12"},
                                                                 {"expyear", "2099"}})),
                                       "gateid");
  // The amount differs from the first Auth's 30.00 because card and type are the same; with an
  // equal amount this one would be declined as a duplicate and never become open.
  const std::string second_auth = ElementText(Transact(RequestDocument({{"transtype", "Auth"},
                                                                        {"amount", "40.00"},
                                                                        {"cardnumber", kMasterCard},
                                                                        {"expmonth", "12"},
                                                                        {"expyear", "2099"}})),
                                              "gateid");
  EXPECT_EQ(sandbox_.Site(kSite).open_authorisations.size(), 2u);

  // The amount arrives padded and with a bare decimal point. "  10." is read as 1000 cents and
  // comes back as 10.00, while the last four digits come from the voided sale.
  const std::string voided = Transact(on("Void", sale, "  10."));
  EXPECT_EQ(Verdict(voided), "Approved 0 Approved");
  EXPECT_EQ(ElementText(voided, "amount"), "10.00");
  EXPECT_EQ(ElementText(voided, "last4"), "1111");
  // A voided sale can't be voided again: it has left the open batch, so its gate id is no longer
  // found.
  EXPECT_EQ(Verdict(Transact(on("Void", sale, "10.00"))), "Error 25 Transaction Not Found");

  const std::string forced = Transact(on("Force", auth, "30.00"));
  EXPECT_EQ(Verdict(forced), "Approved 0 Approved");
  EXPECT_EQ(ElementText(forced, "amount"), "30.00");
  EXPECT_EQ(Verdict(Transact(on("Reversal", second_auth, "40.00"))), "Approved 0 Approved");
  // The Force has already consumed the first Auth, so reversing it finds nothing; the second Auth
  // was still open and could be reversed on the line before.
  EXPECT_EQ(Verdict(Transact(on("Reversal", auth, "30.00"))), "Error 25 Transaction Not Found");

  // This is a copy of the site's state at this moment. It doesn't follow later requests, which is
  // why it is fetched again after the credits.
  sandbox::SiteState site = sandbox_.Site(kSite);
  EXPECT_TRUE(site.open_authorisations.empty());
  ASSERT_EQ(site.open_batch.size(), 1u);
  EXPECT_EQ(site.open_batch[0].transtype, "Force");
  EXPECT_EQ(site.open_batch[0].amount_cents, 3000);
  // The batch entry must carry the gate id and auth code given in the Force's own reply, because a
  // client that wants to credit it later knows it by these.
  EXPECT_EQ(site.open_batch[0].gate_id, std::stoll(ElementText(forced, "gateid")));
  EXPECT_EQ(site.open_batch[0].auth_code, ElementText(forced, "authcode"));

  // A credit names a transaction of the open batch or of a closed one.
  const std::string forced_id = ElementText(forced, "gateid");
  // Moves the Force into the history, so the credits below can find it only among the closed
  // batches.
  CloseBatch();
  EXPECT_EQ(Verdict(Transact(on("Credit", forced_id, "     5."))), "Approved 0 Approved");
  // A credit that names a transaction still needs an amount of its own; an empty one isn't filled
  // in from the original.
  EXPECT_EQ(Verdict(Transact(on("Credit", forced_id, ""))), "Error 13 Invalid Amount");
  EXPECT_EQ(Verdict(Transact(on("Credit", "123", "1.00"))), "Error 25 Transaction Not Found");
  site = sandbox_.Site(kSite);
  // Of the three credits one was approved, so the new batch holds a single entry. Its 500 cents
  // come from "     5.", its card from the first Auth by way of the Force.
  ASSERT_EQ(site.open_batch.size(), 1u);
  EXPECT_EQ(site.open_batch[0].transtype, "Credit");
  EXPECT_EQ(site.open_batch[0].amount_cents, 500);
  EXPECT_EQ(site.open_batch[0].card_number, kMasterCard);
}

TEST_P(SandboxRules, EachSiteHasABatchOfItsOwn) {
  ConnectionSettings other = TestConnectionSettings();
  other.site_id = "77";
  Transact(SaleDocument(kVisa, "10.00"));
  const std::string reply =
      ElementText(Post(PostXmlEnvelope(GetParam(), SaleDocument(kVisa, "10.00"), other)).body, "PostXMLResult");
  EXPECT_EQ(Verdict(reply), "Approved 0 Approved");  // no duplicate: another site's batch
  // The other site's first batch is number 2 because site 228226448 already took number 1: batch
  // numbers are handed out across sites, although the batches are separate.
  EXPECT_EQ(ElementText(reply, "batchnumber"), "2");
  EXPECT_EQ(Verdict(ElementText(Post(CloseBatchEnvelope(GetParam(), other)).body, "CloseBatchResult")),
            "Approved 0 Batch Closed");
  // Closing the batch of site 77 must leave the first site's sale open.
  EXPECT_EQ(sandbox_.Site(kSite).open_batch.size(), 1u);
  EXPECT_EQ(sandbox_.Site(77).history.size(), 1u);
}

TEST_P(SandboxRules, EchoesTheReferenceEscaped) {
  // RequestDocument puts values in as they are, so the ampersand has to be escaped here for the
  // document to be well-formed.
  const std::string document = RequestDocument({{"transtype", "Sale"},
                                                {"amount", "1.00"},
                                                {"cardnumber", kVisa},
                                                {"expmonth", "12"},
                                                {"expyear", "2099"},
                                                {"client_transref", "INV-1 &amp; 2"}});
  const HttpResponse response = Post(PostXmlEnvelope(GetParam(), document));
  EXPECT_NE(response.body.find("<client_transref>INV-1 &amp; 2</client_transref>"), std::string::npos);
  // The stored reference is the unescaped text. The reply escapes it once more, and a double
  // escape would show as "&amp;amp;" and fail the search above.
  EXPECT_EQ(sandbox_.Site(kSite).open_batch.at(0).reference, "INV-1 & 2");
}

// The header names CloseBatch while the body holds PostXML. Had the header decided, there would be
// no PostXMLResult in the answer and the result would be empty.
TEST(SandboxOperations, TellsTheOperationFromTheBodyNotTheSoapAction) {
  SandboxRunner sandbox;
  HttpClient http;
  const std::string close_action = "\"" + std::string(services::CloseBatchAction) + "\"";
  const HttpResponse response =
      http.Post(sandbox.HttpTransactUrl(), PostXmlEnvelope(WireForm::kTyped, SaleDocument(kVisa, "1.00")),
                {{"Content-Type", std::string(services::kSoapContentType)}, {"SOAPAction", close_action}});
  EXPECT_EQ(ElementText(ElementText(response.body, "PostXMLResult"), "result"), "Approved");
}

// PostHTTP carries PostXML's fields as an HTML form's data and answers the same reply
// document, as text.
TEST(SandboxOperations, PostHttpTakesTheFieldsAsFormDataAndAnswersTheReplyAsText) {
  SandboxRunner sandbox;
  HttpClient http;
  const auto envelope = [](const std::string& postdata) {
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><PostHTTP xmlns=\"" +
           std::string(services::kTransactNamespace) + "\"><postdata>" + postdata +
           "</postdata></PostHTTP></soap:Body></soap:Envelope>";
  };
  // The sale document percent-encoded by hand, "&" in the envelope escaped.
  const std::string form =
      "clientid=1032&amp;siteid=228226448&amp;priceid=74&amp;password=p+w&amp;ver=1&amp;product=x&amp;key=k&amp;"
      "XMLData=%3Crequest%3E%3Ctranstype%3ESale%3C%2Ftranstype%3E%3Camount%3E3.50%3C%2Famount%3E"
      "%3Ccardnumber%3E4111111111111111%3C%2Fcardnumber%3E%3Cexpmonth%3E12%3C%2Fexpmonth%3E"
      "%3Cexpyear%3E2099%3C%2Fexpyear%3E%3C%2Frequest%3E";
  const HttpResponse sale = http.Post(sandbox.HttpTransactUrl(), envelope(form), {{"Content-Type", "text/xml"}});
  EXPECT_EQ(sale.status, 200);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(sale.body.c_str())) << sale.body;
  // pugixml doesn't resolve namespaces, so the path has to spell out the "soap:" prefix. text()
  // yields the unescaped reply because here it is character data; with nested elements, as PostXML
  // sends them, it would be empty.
  const std::string result =
      document.first_element_by_path("soap:Envelope/soap:Body/PostHTTPResponse/PostHTTPResult").text().get();
  EXPECT_THAT(result, ::testing::StartsWith("<reply><result>Approved</result><responsecode>0</responsecode>"));
  EXPECT_THAT(result, ::testing::HasSubstr("<amount>3.50</amount>"));
  EXPECT_EQ(sandbox.Site(kSite).open_batch.size(), 1u);

  // With just the client id present, the request ends in a SOAP fault that names siteid, and the
  // HTTP status is 500 instead of an error reply with status 200.
  const HttpResponse missing =
      http.Post(sandbox.HttpTransactUrl(), envelope("clientid=1032"), {{"Content-Type", "text/xml"}});
  EXPECT_EQ(missing.status, 500);
  EXPECT_THAT(missing.body, ::testing::HasSubstr("<faultstring>PostHTTP: the field 'siteid' is missing</faultstring>"));
}

// Site 5 has had no transactions, so "No Open Batch" is the answer of a CloseBatch that was
// understood. It shows that the operation was recognised under foreign prefixes, and the content
// type that the answer is SOAP 1.1.
TEST(SandboxOperations, ReadsEnvelopesWhateverTheirPrefixes) {
  SandboxRunner sandbox;
  HttpClient http;
  // The typed path's text before its rewrite hook: prefixes SOAP-ENV and NS1.
  std::string record = services::SerializeSoapRequest(
      services::kTransactNamespace, "CloseBatch",
      std::vector<services::SoapField>{{"UserName", "1032"}, {"Password", "p"}, {"SiteID", "5"}, {"BatchNumber", ""}});
  const HttpResponse response =
      http.Post(sandbox.HttpTransactUrl(), record, {{"Content-Type", std::string(services::kSoapContentType)}});
  EXPECT_EQ(response.content_type, "text/xml; charset=utf-8");
  EXPECT_EQ(ElementText(ElementText(response.body, "CloseBatchResult"), "description"), "No Open Batch");
}

// The requests are all sent while the table is being filled; the loop then just looks at the
// answers. The folder case shows that the beginning of the service path isn't enough to be served.
TEST(SandboxOperations, AnswersEveryOtherPathWith404) {
  SandboxRunner sandbox;
  httplib::Client client(sandbox.HttpOrigin());
  const std::string elsewhere = "/elsewhere";
  const struct {
    const char* name;
    httplib::Result result;
    std::string path;
  } cases[] = {
      {"GET", client.Get(elsewhere), elsewhere},
      {"POST", client.Post(elsewhere, "x", "text/plain"), elsewhere},
      {"PUT", client.Put(elsewhere, "x", "text/plain"), elsewhere},
      {"PATCH", client.Patch(elsewhere, "x", "text/plain"), elsewhere},
      {"DELETE", client.Delete(elsewhere), elsewhere},
      {"OPTIONS", client.Options(elsewhere), elsewhere},
      {"the service path's folder", client.Post("/wswebservices/", "x", "text/plain"), "/wswebservices/"},
      {"GET of the faults", client.Get("/sandbox/faults"), "/sandbox/faults"},
  };
  // Taken by reference because an httplib Result owns its response and can't be copied.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed connection leaves the Result without a response, and reading its status would
    // dereference null, so the test stops here.
    ASSERT_TRUE(c.result);
    EXPECT_EQ(c.result->status, 404);
    EXPECT_EQ(c.result->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(c.result->body, "Nothing is served at " + c.path);
  }
}

}  // namespace
}  // namespace kavron::testing
