// The follow-up actions on a listed transaction, as the client sends them (the row's
// gate id and amount cell, the Transactions tab's card, no expiry), change what the
// sandbox's reports list next. Both wire forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/request_document.h"
#include "tests/support/network/report_exchange.h"

namespace kavron::testing {
namespace {

// The two cards end in 1111 and 4444, so the last4 field tells which transaction a report or reply
// refers to.
constexpr const char* kVisa = "4111111111111111";
constexpr const char* kMasterCard = "5555555555554444";
const std::string kToday = ShortDateFromToday(0);
using GateIds = std::vector<std::string>;

// The amount cell of a row: the value left-padded with spaces to 15 characters.
std::string Cell(const std::string& shown) { return std::string(15 - shown.size(), ' ') + shown; }

// Each test runs once per wire form on a new exchange. The sandbox numbers transactions from
// 100001 upwards in the order they are made, and the tests rely on that for the gate ids they
// name.
class SandboxFollowUp : public ::testing::TestWithParam<WireForm> {
 protected:
  SandboxFollowUp() : exchange_(GetParam()) {}

  // The reply's result, response code and description, as "Approved 0 Approved".
  static std::string Verdict(const std::string& reply) {
    return ElementText(reply, "result") + " " + ElementText(reply, "responsecode") + " " +
           ElementText(reply, "description");
  }

  // A follow-up action's transaction as the client builds it: on the gate id and amount
  // of the row, with the card number that the Transactions tab happens to hold.
  std::string Act(const std::string& type, const std::string& gate_id, const std::string& amount_cell) {
    TransactionInputs inputs;
    inputs.transaction_type = type;
    inputs.gate_id = gate_id;
    // On purpose a card that none of the listed transactions uses. A reply with last4 "1012" would
    // mean that the sandbox took the card from the request and not from the transaction acted on.
    inputs.card_number = "4444333322221012";
    inputs.amount = amount_cell;
    return exchange_.Transact(BuildRequestDocument(inputs));
  }

  std::string OpenAuthsToday() {
    // The same moment serves as start and end, yet authorisations made at any other time of the
    // day must be listed: the report goes by the day, not by the time.
    const std::string day = kToday + "T11:00:27.359";  // the sandbox's local time, as the client's pickers give it
    return exchange_.OpenAuths(day, day);
  }

  ReportExchange exchange_;
};

std::string FormName(const ::testing::TestParamInfo<WireForm>& info) {
  // Googletest allows only letters, digits and underscores in these suffixes, hence plain words.
  return info.param == WireForm::kTyped ? "Typed" : "Raw";
}

INSTANTIATE_TEST_SUITE_P(BothWireForms, SandboxFollowUp, ::testing::Values(WireForm::kTyped, WireForm::kRaw), FormName);

TEST_P(SandboxFollowUp, AVoidTakesTheTransactionOutOfTheOpenBatch) {
  exchange_.Transact(CardDocument("Sale", kVisa, "10.00"));
  exchange_.Transact(CardDocument("Sale", kMasterCard, "2.00"));
  // Fields are read by position. In an open batch record, 0 is the gate id, 5 the amount with four
  // decimals, and 6 the approval flag.
  const ReportRecord row = ReportRecords(exchange_.OpenBatch(), "openbatch").at(0);
  ASSERT_EQ(row.at(0).second, "100001");
  ASSERT_EQ(row.at(6).second, "Y");
  ASSERT_EQ(row.at(5).second, "10.0000");  // the grid shows "10.00" padded

  const std::string voided = Act("Void", "100001", Cell("10.00"));
  EXPECT_EQ(Verdict(voided), "Approved 0 Approved");
  EXPECT_EQ(ElementText(voided, "amount"), "10.00");
  EXPECT_EQ(ElementText(voided, "last4"), "1111");  // the voided card, not the tab's

  EXPECT_EQ(FieldOfRecords(exchange_.OpenBatch(), "openbatch", "gateid"), GateIds{"100002"});
  EXPECT_EQ(exchange_.Sandbox().Site(ReportExchange::kSite).open_batch.size(), 1u);
  // The void is a transaction with an id of its own, 100003. It is found by searching for its type
  // but does not appear in the open batch.
  const std::string void_search = exchange_.Search("<search><transtype>VOID</transtype></search>", kToday, kToday);
  EXPECT_EQ(FieldOfRecords(void_search, "Transaction", "gateid"), GateIds{"100003"});
  EXPECT_EQ(FieldOfRecords(void_search, "Transaction", "last4"), GateIds{"1111"});
  // A second void of the same transaction finds nothing, because the first has taken it out of the
  // open batch.
  EXPECT_EQ(Verdict(Act("Void", "100001", Cell("10.00"))), "Error 25 Transaction Not Found");

  exchange_.CloseBatch();  // a settled transaction is no longer in the open batch to void
  EXPECT_EQ(Verdict(Act("Void", "100002", Cell("2.00"))), "Error 25 Transaction Not Found");
}

TEST_P(SandboxFollowUp, NothingActsOnADeclinedTransaction) {
  exchange_.Transact(CardDocument("Sale", kVisa, "10.05"));  // declined 05
  exchange_.Transact(CardDocument("Auth", kVisa, "7.51"));   // declined 51
  // The approval flag is at position 6 in an open batch record but at 5 in an open authorisation.
  ASSERT_EQ(ReportRecords(exchange_.OpenBatch(), "openbatch").at(0).at(6).second, "N");
  ASSERT_EQ(ReportRecords(OpenAuthsToday(), "Openauth").at(0).at(5).second, "N");
  // Closing the batch keeps the credit below from being refused as not settled. The void still
  // gets error 26, not the 25 of an approved settled sale, so approval is checked before batch
  // membership.
  exchange_.CloseBatch();

  EXPECT_EQ(Verdict(Act("Void", "100001", Cell("10.05"))), "Error 26 Transaction Not Approved");
  EXPECT_EQ(Verdict(Act("Credit", "100001", Cell("10.05"))), "Error 26 Transaction Not Approved");
  EXPECT_EQ(Verdict(Act("Force", "100002", Cell("7.51"))), "Error 26 Transaction Not Approved");
  EXPECT_EQ(Verdict(Act("Reversal", "100002", Cell("7.51"))), "Error 26 Transaction Not Approved");
  // The declined authorisation stays in the list: the refused force and reversal have not closed
  // it.
  EXPECT_EQ(FieldOfRecords(OpenAuthsToday(), "Openauth", "gateid"), GateIds{"100002"});
}

TEST_P(SandboxFollowUp, AForceOrAReversalClosesTheOpenAuthorisation) {
  exchange_.Transact(CardDocument("Auth", kMasterCard, "30.00"));
  exchange_.Transact(CardDocument("Auth", kMasterCard, "40.00"));
  exchange_.Transact(CardDocument("Sale", kVisa, "1.00"));
  EXPECT_EQ(FieldOfRecords(OpenAuthsToday(), "Openauth", "gateid"), (GateIds{"100001", "100002"}));
  // Taken from the first record, 100001, before it is forced. The force must carry this same code
  // on in its reply and in the batch.
  const std::string auth_code = ElementText(OpenAuthsToday(), "authcode");

  const std::string forced = Act("Force", "100001", Cell("30.00"));
  EXPECT_EQ(Verdict(forced), "Approved 0 Approved");
  // The two authorisations and the sale took 100001 to 100003, so the force gets 100004. It is a
  // new transaction and does not reuse the id of the authorisation.
  EXPECT_EQ(ElementText(forced, "gateid"), "100004");
  EXPECT_EQ(ElementText(forced, "authcode"), auth_code);
  EXPECT_EQ(FieldOfRecords(OpenAuthsToday(), "Openauth", "gateid"), GateIds{"100002"});
  const std::string batch = exchange_.OpenBatch();
  EXPECT_EQ(FieldOfRecords(batch, "openbatch", "gateid"), (GateIds{"100003", "100004"}));
  EXPECT_EQ(FieldOfRecords(batch, "openbatch", "transtype"), (GateIds{"Sale", "Force"}));
  EXPECT_EQ(FieldOfRecords(batch, "openbatch", "amount"), (GateIds{"1.0000", "30.0000"}));
  EXPECT_EQ(FieldOfRecords(batch, "openbatch", "authcode").at(1), auth_code);

  // Unlike a force, a reversal closes the authorisation without adding anything to the open batch,
  // which is still 100003 and 100004 afterwards.
  EXPECT_EQ(Verdict(Act("Reversal", "100002", Cell("40.00"))), "Approved 0 Approved");
  EXPECT_EQ(OpenAuthsToday(), "<Openauth_Report></Openauth_Report>");
  EXPECT_EQ(FieldOfRecords(exchange_.OpenBatch(), "openbatch", "gateid"), (GateIds{"100003", "100004"}));

  EXPECT_EQ(Verdict(Act("Force", "100001", Cell("30.00"))), "Error 25 Transaction Not Found");  // forced already
  EXPECT_EQ(Verdict(Act("Reversal", "100002", Cell("40.00"))), "Error 25 Transaction Not Found");
  EXPECT_EQ(Verdict(Act("Force", "100003", Cell("1.00"))), "Error 25 Transaction Not Found");  // a sale
}

// A search row's amount is shown whole: two decimals, padded.
TEST_P(SandboxFollowUp, ACreditNeedsAnApprovedTransactionOfAClosedBatch) {
  exchange_.Transact(CardDocument("Sale", kMasterCard, "25.00"));
  // The layout differs from the open batch report: here the approval flag is at 5 and the amount,
  // with two decimals, at 6.
  const ReportRecord row = ReportRecords(exchange_.Search("", kToday, kToday), "Transaction").at(0);
  ASSERT_EQ(row.at(0).second, "100001");
  ASSERT_EQ(row.at(5).second, "Y");
  ASSERT_EQ(row.at(6).second, "25.00");

  EXPECT_EQ(Verdict(Act("Credit", "100001", Cell("25.00"))), "Error 27 Transaction Not Settled");
  // The refused credit has left no entry behind. The sale is still alone in the batch.
  EXPECT_EQ(FieldOfRecords(exchange_.OpenBatch(), "openbatch", "gateid"), GateIds{"100001"});

  exchange_.CloseBatch();
  const std::string credit = Act("Credit", "100001", Cell("25.00"));
  EXPECT_EQ(Verdict(credit), "Approved 0 Approved");
  EXPECT_EQ(ElementText(credit, "last4"), "4444");
  // A second credit on the same sale, for part of its amount: 5.00 after the full 25.00. The
  // sandbox keeps no running total that would stop it.
  EXPECT_EQ(Verdict(Act("Credit", "100001", Cell("5.00"))), "Approved 0 Approved");
  const std::string batch = exchange_.OpenBatch();
  EXPECT_EQ(FieldOfRecords(batch, "openbatch", "transtype"), (GateIds{"Credit", "Credit"}));
  EXPECT_EQ(FieldOfRecords(batch, "openbatch", "amount"), (GateIds{"25.0000", "5.0000"}));
  EXPECT_EQ(FieldOfRecords(batch, "openbatch", "last4"), (GateIds{"4444", "4444"}));
  // 100002 is the first credit made above, so the refused attempt before the batch was closed had
  // used up no id.
  EXPECT_EQ(Verdict(Act("Credit", "100002", Cell("1.00"))),
            "Error 27 Transaction Not Settled");  // a credit in the open batch
}

TEST_P(SandboxFollowUp, TheBatchHistoryLeadsToEachBatchsTransactions) {
  exchange_.Transact(CardDocument("Sale", kVisa, "10.00"));
  exchange_.Transact(CardDocument("Sale", kMasterCard, "2.00"));
  // The void itself takes 100003, so the declined sale after it is 100004 and the sale in the
  // second batch 100005.
  Act("Void", "100002", Cell("2.00"));
  exchange_.Transact(CardDocument("Sale", kVisa, "3.05"));  // declined 05
  exchange_.CloseBatch();
  exchange_.Transact(CardDocument("Sale", kMasterCard, "4.00"));
  exchange_.CloseBatch();

  const std::vector<ReportRecord> batches = ReportRecords(exchange_.BatchHistory(kToday, kToday), "BatchRecord");
  ASSERT_EQ(batches.size(), 2u);
  // The first field of a batch's record is its number, which is what the closed batch report is
  // asked for next. That report names its transaction records "BatchRecord" too.
  const std::string first = batches[0].at(0).second;
  const std::string second = batches[1].at(0).second;
  EXPECT_EQ(first, "1");
  EXPECT_EQ(second, "2");
  // The voided sale 100002 and its void 100003 are both absent, while the declined 100004 was
  // closed with the batch and is listed with approval "N".
  EXPECT_EQ(FieldOfRecords(exchange_.ClosedBatchTransactions(first), "BatchRecord", "gateid"),
            (GateIds{"100001", "100004"}));
  EXPECT_EQ(FieldOfRecords(exchange_.ClosedBatchTransactions(first), "BatchRecord", "approved"), (GateIds{"Y", "N"}));
  EXPECT_EQ(FieldOfRecords(exchange_.ClosedBatchTransactions(second), "BatchRecord", "gateid"), GateIds{"100005"});
}

}  // namespace
}  // namespace kavron::testing
