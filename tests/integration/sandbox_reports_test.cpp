// The sandbox's reports service over loopback, each operation in both of the client's
// wire forms: the envelopes, the report documents, error answers and faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "log/log.h"
#include "platform/error.h"
#include "platform/http_client.h"
#include "platform/xml_nodes.h"
#include "sandbox/gateway.h"
#include "sandbox/reports_service.h"
#include "sandbox/transaction_request.h"
#include "services/reports_contract.h"
#include "services/soap_contract.h"
#include "services/soap_reply.h"
#include "services/soap_rewrite.h"
#include "services/soap_serializer.h"
#include "services/transact_contract.h"
#include "tests/support/mutated.h"
#include "tests/support/network/report_exchange.h"

namespace kavron::testing {
namespace {

using namespace services;

constexpr const char* kVisa = "4111111111111111";
constexpr const char* kMasterCard = "5555555555554444";
const std::string kNamespace(kReportsNamespace);
const std::string kUser = TestConnectionSettings().client_id;

// The local date of today as "yyyy-MM-dd", and the days around it.
const std::string kYesterday = ShortDateFromToday(-1);
const std::string kToday = ShortDateFromToday(0);
const std::string kTomorrow = ShortDateFromToday(1);

// The date now in a UTC offset of offset_minutes, days from today, as "yyyy-MM-dd".
std::string DateInOffset(int offset_minutes, int days = 0) {
  const auto now = std::chrono::system_clock::now() + std::chrono::minutes(offset_minutes);
  const std::chrono::year_month_day date(std::chrono::floor<std::chrono::days>(now) + std::chrono::days(days));
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

// The fault text of a SOAP fault reply; "" for a reply that is no fault.
std::string FaultText(const HttpResponse& response, std::string_view operation) {
  try {
    ReadSoapResult(response.body, operation);
  } catch (const Error& error) {
    return error.what();
  }
  return {};
}

class SandboxReports : public ::testing::TestWithParam<WireForm> {
 protected:
  SandboxReports() : exchange_(GetParam()) {}

  // The search goes out as SOAP 1.2 on the raw path; every other report as SOAP 1.1.
  bool Soap12(std::string_view operation) const {
    return GetParam() == WireForm::kRaw && operation == kSearchTransactionsOperation;
  }

  ReportExchange exchange_;
};

std::string FormName(const ::testing::TestParamInfo<WireForm>& info) {
  return info.param == WireForm::kTyped ? "Typed" : "Raw";
}

INSTANTIATE_TEST_SUITE_P(BothWireForms, SandboxReports, ::testing::Values(WireForm::kTyped, WireForm::kRaw), FormName);

TEST_P(SandboxReports, AnswersEachOperationInTheEnvelopeOfItsRequest) {
  struct Case {
    std::string_view operation;
    std::vector<ReportField> fields;
    const char* empty_report;
  } cases[] = {
      {kGetOpenBatchOperation,
       {{"UserName", kUser}, {"Password", "pw"}, {"SiteID", "77"}},
       "<OpenBatchReport></OpenBatchReport>"},
      {kGetBatchHistoryOperation,
       {{"UserName", kUser}, {"Password", "pw"}, {"SiteID", "77"}, {"StartDate", kToday}, {"EndDate", kToday}},
       "<Batches></Batches>"},
      {kGetClosedBatchTransactionsOperation,
       {{"UserName", kUser}, {"Password", "pw"}, {"SiteID", "77"}, {"BatchID", "1"}},
       "<Batches><result>Error</result><responsecode>31</responsecode><description>Batch Not Found</description>"
       "</Batches>"},
      {kGetOpenAuthsOperation,
       {{"UserName", kUser},
        {"Password", "pw"},
        {"SiteID", "77"},
        {"StartDate", kToday + "T11:00:27.359Z"},
        {"EndDate", kToday + "T11:00:27.359Z"}},
       "<Openauth_Report></Openauth_Report>"},
      {kGetTransactionDetailsOperation,
       {{"Username", kUser}, {"Password", "pw"}, {"GatewayID", "100001"}},
       "<Transactions><result>Error</result><responsecode>25</responsecode>"
       "<description>Transaction Not Found</description></Transactions>"},
      {kSearchTransactionsOperation,
       {{"UserName", kUser},
        {"Password", "pw"},
        {"RecordCountOnly", "false"},
        {"MaxRecords", "0"},
        {"StartDate", kToday},
        {"EndDate", kToday},
        {"SearchXML", ""}},
       "<Transactions></Transactions>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    const HttpResponse response = exchange_.PostReport(c.operation, c.fields);
    const bool soap12 = Soap12(c.operation);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.content_type, soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8");
    const std::string operation(c.operation);
    EXPECT_EQ(response.body,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" +
                  std::string(soap12 ? kSoap12EnvelopeNamespace : kSoap11EnvelopeNamespace) +
                  "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/"
                  "XMLSchema\"><soap:Body><" +
                  operation + "Response xmlns=\"" + kNamespace + "\"><" + operation + "Result>" + c.empty_report +
                  "</" + operation + "Result></" + operation + "Response></soap:Body></soap:Envelope>");
  }
}

TEST_P(SandboxReports, OpenBatchListsTheApprovedAndDeclinedTransactionsOfTheOpenBatch) {
  exchange_.Transact(CardDocument("Sale", kVisa, "10.00", "<client_transref>INV-1</client_transref>"));
  exchange_.Transact(CardDocument("Sale", kVisa, "10.05"));              // declined 05
  exchange_.Transact(CardDocument("Auth", kMasterCard, "3.00"));         // an authorisation, not in the batch
  exchange_.Transact(CardDocument("Sale", "4111111111111112", "1.00"));  // an error: no gate id, listed nowhere

  EXPECT_EQ(WithoutTimes(exchange_.OpenBatch()),
            "<OpenBatchReport>"
            "<openbatch><gateid>100001</gateid><transtype>Sale</transtype><transdate>TIME</transdate>"
            "<cardtype>VISA</cardtype><last4>1111</last4><amount>10.0000</amount><approved>Y</approved>"
            "<authcode>907919</authcode><responsecode>0</responsecode><clienttransref>INV-1</clienttransref>"
            "<batchid>1</batchid></openbatch>"
            "<openbatch><gateid>100002</gateid><transtype>Sale</transtype><transdate>TIME</transdate>"
            "<cardtype>VISA</cardtype><last4>1111</last4><amount>10.0500</amount><approved>N</approved>"
            "<authcode></authcode><responsecode>05</responsecode><clienttransref></clienttransref>"
            "<batchid>1</batchid></openbatch>"
            "</OpenBatchReport>");
  EXPECT_EQ(exchange_.OpenBatch(77), "<OpenBatchReport></OpenBatchReport>");  // another site's batch
}

TEST_P(SandboxReports, BatchHistoryListsTheClosedBatchesAndEachBatchItsTransactions) {
  exchange_.Transact(CardDocument("Sale", kVisa, "10.00"));
  exchange_.Transact(CardDocument("Sale", kVisa, "7.51"));  // declined 51
  exchange_.Transact(CardDocument("Credit", kMasterCard, "2.50", "<gateid></gateid>"));
  exchange_.CloseBatch();
  exchange_.Transact(CardDocument("Sale", kMasterCard, "1.00"));
  exchange_.CloseBatch();
  exchange_.Transact(CardDocument("Sale", kMasterCard, "4.00"));  // the open batch, not in the history

  EXPECT_EQ(WithoutTimes(exchange_.BatchHistory(kYesterday, kTomorrow)),
            "<Batches>"
            "<BatchRecord><batchid>1</batchid><closedate>TIME</closedate><transactioncount>2</transactioncount>"
            "<amount>7.5000</amount></BatchRecord>"
            "<BatchRecord><batchid>2</batchid><closedate>TIME</closedate><transactioncount>1</transactioncount>"
            "<amount>1.0000</amount></BatchRecord>"
            "</Batches>");
  EXPECT_EQ(exchange_.BatchHistory(kTomorrow, kTomorrow), "<Batches></Batches>");
  EXPECT_EQ(exchange_.BatchHistory(kYesterday, kYesterday), "<Batches></Batches>");

  EXPECT_EQ(WithoutTimes(exchange_.ClosedBatchTransactions("1")),
            "<Batches>"
            "<BatchRecord><gateid>100001</gateid><transtype>Sale</transtype><transdate>TIME</transdate>"
            "<cardtype>VISA</cardtype><last4>1111</last4><amount>10.0000</amount><approved>Y</approved>"
            "<authcode>907919</authcode><responsecode>0</responsecode><clienttransref></clienttransref>"
            "<batchid>1</batchid></BatchRecord>"
            "<BatchRecord><gateid>100002</gateid><transtype>Sale</transtype><transdate>TIME</transdate>"
            "<cardtype>VISA</cardtype><last4>1111</last4><amount>7.5100</amount><approved>N</approved>"
            "<authcode></authcode><responsecode>51</responsecode><clienttransref></clienttransref>"
            "<batchid>1</batchid></BatchRecord>"
            "<BatchRecord><gateid>100003</gateid><transtype>Credit</transtype><transdate>TIME</transdate>"
            "<cardtype>MC</cardtype><last4>4444</last4><amount>2.5000</amount><approved>Y</approved>"
            "<authcode>923757</authcode><responsecode>0</responsecode><clienttransref></clienttransref>"
            "<batchid>1</batchid></BatchRecord>"
            "</Batches>");
  EXPECT_EQ(FieldOfRecords(exchange_.ClosedBatchTransactions("2"), "BatchRecord", "gateid"),
            std::vector<std::string>{"100004"});
  // The open batch is no closed batch, and batch 1 is this site's only.
  EXPECT_EQ(exchange_.ClosedBatchTransactions("3"),
            "<Batches><result>Error</result><responsecode>31</responsecode><description>Batch Not Found</description>"
            "</Batches>");
  EXPECT_EQ(ElementText(exchange_.ClosedBatchTransactions("1", 77), "description"), "Batch Not Found");
}

TEST_P(SandboxReports, OpenAuthsListsTheOpenAndDeclinedAuthorisationsOfTheDays) {
  exchange_.Transact(CardDocument("Auth", kMasterCard, "30.00", "<client_transref>R-9</client_transref>"));
  exchange_.Transact(CardDocument("Auth", kVisa, "12.05"));  // declined 05
  exchange_.Transact(CardDocument("Sale", kVisa, "1.00"));   // no authorisation

  const std::string today = DateInOffset(0) + "T11:00:27.359Z";
  EXPECT_EQ(WithoutTimes(exchange_.OpenAuths(today, today)),
            "<Openauth_Report>"
            "<Openauth><gateid>100001</gateid><transtype>Auth</transtype><transdate>TIME</transdate>"
            "<cardtype>MC</cardtype><last4>4444</last4><approved>Y</approved><amount>30.0000</amount>"
            "<authcode>907919</authcode><responsecode>0</responsecode><clienttransref>R-9</clienttransref>"
            "</Openauth>"
            "<Openauth><gateid>100002</gateid><transtype>Auth</transtype><transdate>TIME</transdate>"
            "<cardtype>VISA</cardtype><last4>1111</last4><approved>N</approved><amount>12.0500</amount>"
            "<authcode></authcode><responsecode>05</responsecode><clienttransref></clienttransref>"
            "</Openauth>"
            "</Openauth_Report>");
  EXPECT_EQ(exchange_.OpenAuths(today, today, 77), "<Openauth_Report></Openauth_Report>");
}

// The client sends the pickers' time of day; the range is one of days, each read in the
// UTC offset its bound carries.
TEST_P(SandboxReports, OpenAuthsTakesDateTimesAndComparesTheirDays) {
  exchange_.Transact(CardDocument("Auth", kMasterCard, "30.00"));
  const std::string local_today = kToday + "T11:00:27";  // no offset: the sandbox's local time
  struct Case {
    std::string start;
    std::string end;
    bool listed;
  } cases[] = {
      {DateInOffset(0) + "T11:00:27.359Z", DateInOffset(0) + "T11:00:27.359Z", true},
      {DateInOffset(0) + "T00:00:00.000Z", DateInOffset(0) + "T00:00:00.000Z", true},
      {DateInOffset(0) + "T23:59:59.999Z", DateInOffset(0) + "T23:59:59.999Z", true},
      {DateInOffset(0) + "T11:00:27Z", DateInOffset(0) + "T11:00:27+00:00", true},
      {DateInOffset(14 * 60) + "T11:00:27.359+14:00", DateInOffset(14 * 60) + "T11:00:27.359+14:00", true},
      {DateInOffset(-12 * 60) + "T11:00:27.359-12:00", DateInOffset(-12 * 60) + "T11:00:27.359-12:00", true},
      {DateInOffset(14 * 60, -1) + "T11:00:27.359+14:00", DateInOffset(14 * 60, -1) + "T11:00:27.359+14:00", false},
      {DateInOffset(-12 * 60, 1) + "T11:00:27.359-12:00", DateInOffset(-12 * 60, 1) + "T11:00:27.359-12:00", false},
      {local_today, local_today, true},
      {kYesterday + "T11:00:27", kYesterday + "T11:00:27", false},
      {kTomorrow + "T11:00:27", kTomorrow + "T11:00:27", false},
      {kYesterday + "T11:00:27", kTomorrow + "T11:00:27", true},
      {DateInOffset(0, -1) + "T24:00:00Z", DateInOffset(0) + "T00:00:00Z", true},  // 24:00 is the next day
      {kTomorrow + "T11:00:27", kYesterday + "T11:00:27", false},
      {"  " + DateInOffset(0) + "T11:00:27.5Z\n", DateInOffset(0) + "T11:00:27.123456Z", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + " to " + c.end);
    EXPECT_EQ(FieldOfRecords(exchange_.OpenAuths(c.start, c.end), "Openauth", "gateid"),
              c.listed ? std::vector<std::string>{"100001"} : std::vector<std::string>{});
  }
}

TEST_P(SandboxReports, TransactionDetailsShowOneTransactionOfAnySite) {
  ConnectionSettings other = TestConnectionSettings();
  other.client_id = "1033";
  other.site_id = "910590174";
  exchange_.Transact(CardDocument("Sale", kVisa, "10.00"));
  exchange_.Transact(CardDocument("Sale", kMasterCard, "25.00",
                                  "<client_transref>A&amp;B</client_transref><first_name>Jo</first_name>"
                                  "<last_name>O'Neil &amp; Sons</last_name><city>Springfield</city><state>IL</state>"
                                  "<zip>62701</zip><email>jo@example.test</email>"),
                     other);

  EXPECT_EQ(WithoutTimes(exchange_.TransactionDetails("100002")),
            "<Transactions><Transaction><gateid>100002</gateid><transtype>Sale</transtype><transdate>TIME</transdate>"
            "<cardtype>MC</cardtype><last4>4444</last4><approved>Y</approved><amount>25.0000</amount>"
            "<authcode>915838</authcode><responsecode>0</responsecode><description>Approved</description>"
            "<clienttransref>A&amp;B</clienttransref><firstname>Jo</firstname>"
            "<lastname>O'Neil &amp; Sons</lastname><city>Springfield</city><state>IL</state><zip>62701</zip>"
            "<email>jo@example.test</email><server></server><batchid>2</batchid><siteid>910590174</siteid>"
            "<clientid>1033</clientid></Transaction></Transactions>");
  EXPECT_EQ(FieldOfRecords(exchange_.TransactionDetails(" 100001 "), "Transaction", "gateid"),
            std::vector<std::string>{"100001"});
}

TEST_P(SandboxReports, SearchListsTransactionsWithTwoDecimalAmounts) {
  exchange_.Transact(CardDocument("Sale", kVisa, "12.34", "<first_name>Ann</first_name>"));
  exchange_.Transact(CardDocument("Auth", kMasterCard, "5.51"));  // declined 51

  EXPECT_EQ(WithoutTimes(exchange_.Search("", kToday, kToday)),
            "<Transactions>"
            "<Transaction><gateid>100001</gateid><transtype>Sale</transtype><transdate>TIME</transdate>"
            "<cardtype>VISA</cardtype><last4>1111</last4><approved>Y</approved><amount>12.34</amount>"
            "<authcode>907919</authcode><responsecode>0</responsecode><description>Approved</description>"
            "<clienttransref></clienttransref><firstname>Ann</firstname><lastname></lastname><city></city>"
            "<state></state><zip></zip><email></email><server></server><batchid>1</batchid>"
            "<siteid>228226448</siteid><clientid>1032</clientid></Transaction>"
            "<Transaction><gateid>100002</gateid><transtype>Auth</transtype><transdate>TIME</transdate>"
            "<cardtype>MC</cardtype><last4>4444</last4><approved>N</approved><amount>5.51</amount>"
            "<authcode></authcode><responsecode>51</responsecode><description>Insufficient Funds</description>"
            "<clienttransref></clienttransref><firstname></firstname><lastname></lastname><city></city>"
            "<state></state><zip></zip><email></email><server></server><batchid></batchid>"
            "<siteid>228226448</siteid><clientid>1032</clientid></Transaction>"
            "</Transactions>");
  EXPECT_EQ(exchange_.Search("", kToday, kToday, true),
            "<Transactions><Transaction><recordcount>2</recordcount></Transaction></Transactions>");
}

// The follow-up actions read the gate id (or batch id) in column 0, the approval flag in
// column 6 of an open batch record and in column 5 of open auth and search records, and
// the amount, cut by two characters in reports 0 to 4.
TEST_P(SandboxReports, RecordsPutTheirColumnsWhereTheClientReadsThem) {
  exchange_.Transact(CardDocument("Sale", kVisa, "10.00"));
  exchange_.Transact(CardDocument("Auth", kMasterCard, "30.00"));
  exchange_.CloseBatch();
  exchange_.Transact(CardDocument("Sale", kVisa, "1.50"));
  const std::string today = DateInOffset(0) + "T11:00:27.359Z";
  using Field = std::pair<std::string, std::string>;
  struct Case {
    const char* report;
    std::string document;
    const char* record_tag;
    Field first;
    std::size_t approval_column;  // 0: none
    Field amount;
  } cases[] = {
      {"open batch", exchange_.OpenBatch(), "openbatch", {"gateid", "100003"}, 6, {"amount", "1.5000"}},
      {"batch history",
       exchange_.BatchHistory(kToday, kToday),
       "BatchRecord",
       {"batchid", "1"},
       0,
       {"amount", "10.0000"}},
      {"closed batch",
       exchange_.ClosedBatchTransactions("1"),
       "BatchRecord",
       {"gateid", "100001"},
       6,
       {"amount", "10.0000"}},
      {"open auths", exchange_.OpenAuths(today, today), "Openauth", {"gateid", "100002"}, 5, {"amount", "30.0000"}},
      {"transaction details",
       exchange_.TransactionDetails("100002"),
       "Transaction",
       {"gateid", "100002"},
       5,
       {"amount", "30.0000"}},
      {"search",
       exchange_.Search("<search><transtype>AUTH</transtype></search>", kToday, kToday),
       "Transaction",
       {"gateid", "100002"},
       5,
       {"amount", "30.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    const std::vector<ReportRecord> records = ReportRecords(c.document, c.record_tag);
    ASSERT_EQ(records.size(), 1u) << c.document;
    const ReportRecord& record = records[0];
    EXPECT_EQ(record.at(0), c.first);
    if (c.approval_column != 0) {
      EXPECT_EQ(record.at(c.approval_column), (Field{"approved", "Y"}));
    }
    EXPECT_TRUE(std::ranges::find(record, c.amount) != record.end()) << c.document;
  }
}

TEST_P(SandboxReports, BadInputGetsAnErrorAnswerInTheReportsContainer) {
  const auto error = [](const char* container, const char* code, const std::string& description) {
    return std::string("<") + container + "><result>Error</result><responsecode>" + code +
           "</responsecode><description>" + description + "</description></" + container + ">";
  };
  exchange_.Transact(CardDocument("Sale", kVisa, "10.00"));
  struct Case {
    const char* name;
    std::string answer;
    std::string expected;
  } cases[] = {
      {"gateway id 0", exchange_.TransactionDetails("0"), error("Transactions", "20", "Invalid Gate ID")},
      {"negative gateway id", exchange_.TransactionDetails("-5"), error("Transactions", "20", "Invalid Gate ID")},
      {"unknown gateway id", exchange_.TransactionDetails("999999"),
       error("Transactions", "25", "Transaction Not Found")},
      {"batch never closed", exchange_.ClosedBatchTransactions("1"), error("Batches", "31", "Batch Not Found")},
      {"batch id 0", exchange_.ClosedBatchTransactions("0"), error("Batches", "31", "Batch Not Found")},
      {"history start date in another format", exchange_.BatchHistory("28/02/2009", kToday),
       error("Batches", "40", "Invalid Date: the StartDate '28/02/2009' is not a date of the form yyyy-MM-dd")},
      {"history end date without leading zeros", exchange_.BatchHistory(kToday, "2009-2-8"),
       error("Batches", "40", "Invalid Date: the EndDate '2009-2-8' is not a date of the form yyyy-MM-dd")},
      {"history date that does not exist", exchange_.BatchHistory("2009-02-29", kToday),
       error("Batches", "40", "Invalid Date: the StartDate '2009-02-29' is not a date of the form yyyy-MM-dd")},
      {"history date-time", exchange_.BatchHistory(kToday + "T11:00:27", kToday),
       error("Batches", "40",
             "Invalid Date: the StartDate '" + kToday + "T11:00:27' is not a date of the form yyyy-MM-dd")},
      {"empty search date", exchange_.Search("", "", kToday),
       error("Transactions", "40", "Invalid Date: the StartDate '' is not a date of the form yyyy-MM-dd")},
      {"negative max records", exchange_.Search("", kToday, kToday, false, -1),
       error("Transactions", "42", "Invalid Max Records")},
      {"search document with an unknown field",
       exchange_.Search("<search><colour>red</colour></search>", kToday, kToday),
       error("Transactions", "41", "Invalid Search XML: unknown field 'colour'")},
      {"search for an unknown type", exchange_.Search("<search><transtype>REFUND</transtype></search>", kToday, kToday),
       error("Transactions", "10", "Invalid Transaction Type")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.answer, c.expected);
  }
}

TEST_P(SandboxReports, RequestsThatCannotBeServedGetAFaultSayingWhy) {
  const std::string in_reports =
      "; this service serves GetTransactionDetails, GetOpenAuths, GetOpenBatch, "
      "GetBatchHistory, GetClosedBatchTransactions and SearchTransactions in namespace '" +
      kNamespace + "'";
  const std::string search_start = kToday;
  struct Case {
    const char* name;
    std::string_view operation;
    std::vector<ReportField> fields;
    std::string fault;
  } cases[] = {
      {"details with UserName for Username",
       kGetTransactionDetailsOperation,
       {{"UserName", kUser}, {"Password", "pw"}, {"GatewayID", "100001"}},
       "GetTransactionDetails: the field 'Username' is missing"},
      {"open batch with Username for UserName",
       kGetOpenBatchOperation,
       {{"Username", kUser}, {"Password", "pw"}, {"SiteID", "1"}},
       "GetOpenBatch: the field 'UserName' is missing"},
      {"site id that is no number",
       kGetOpenBatchOperation,
       {{"UserName", kUser}, {"Password", "pw"}, {"SiteID", "abc"}},
       "GetOpenBatch: the field 'SiteID' must be a whole number, not 'abc'"},
      {"empty batch id",
       kGetClosedBatchTransactionsOperation,
       {{"UserName", kUser}, {"Password", "pw"}, {"SiteID", "1"}, {"BatchID", ""}},
       "GetClosedBatchTransactions: the field 'BatchID' must be a whole number, not ''"},
      {"no end date",
       kGetBatchHistoryOperation,
       {{"UserName", kUser}, {"Password", "pw"}, {"SiteID", "1"}, {"StartDate", kToday}},
       "GetBatchHistory: the field 'EndDate' is missing"},
      {"open auths with a short date",
       kGetOpenAuthsOperation,
       {{"UserName", kUser}, {"Password", "pw"}, {"SiteID", "1"}, {"StartDate", kToday}, {"EndDate", kToday}},
       "GetOpenAuths: the field 'StartDate' must be an XML Schema date-time, not '" + kToday + "'"},
      {"open auths with an offset out of range",
       kGetOpenAuthsOperation,
       {{"UserName", kUser},
        {"Password", "pw"},
        {"SiteID", "1"},
        {"StartDate", kToday + "T11:00:27.359Z"},
        {"EndDate", kToday + "T11:00:27.359+15:00"}},
       "GetOpenAuths: the field 'EndDate' must be an XML Schema date-time, not '" + kToday + "T11:00:27.359+15:00'"},
      {"record count only that is no boolean",
       kSearchTransactionsOperation,
       {{"UserName", kUser},
        {"Password", "pw"},
        {"RecordCountOnly", "Yes"},
        {"MaxRecords", "0"},
        {"StartDate", search_start},
        {"EndDate", search_start},
        {"SearchXML", ""}},
       "SearchTransactions: the field 'RecordCountOnly' must be true or false, not 'Yes'"},
      {"max records out of range",
       kSearchTransactionsOperation,
       {{"UserName", kUser},
        {"Password", "pw"},
        {"RecordCountOnly", "false"},
        {"MaxRecords", "4294967296"},
        {"StartDate", search_start},
        {"EndDate", search_start},
        {"SearchXML", ""}},
       "SearchTransactions: the field 'MaxRecords' must be a whole number, not '4294967296'"},
      {"no search document",
       kSearchTransactionsOperation,
       {{"UserName", kUser},
        {"Password", "pw"},
        {"RecordCountOnly", "false"},
        {"MaxRecords", "0"},
        {"StartDate", "no date"},
        {"EndDate", search_start}},
       "SearchTransactions: the field 'SearchXML' is missing"},
      {"an operation of the transaction service",
       kCloseBatchOperation,
       {},
       "Unknown operation 'CloseBatch'" + in_reports},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResponse response = exchange_.PostReport(c.operation, c.fields);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(FaultText(response, c.operation), c.fault);
    const bool soap12 = Soap12(c.operation);
    EXPECT_NE(
        response.body.find(soap12 ? "<soap:Value>soap:Sender</soap:Value>" : "<faultcode>soap:Client</faultcode>"),
        std::string::npos)
        << response.body;
  }
}

// The hand-built typed form is what the typed path's serialiser and rewrite hook make.
TEST(SandboxReportsService, TheTypedFormIsTheTypedPathsWireForm) {
  const SoapField fields[] = {{"Username", "1032"}, {"Password", "pw&1<"}, {"GatewayID", "100001"}};
  std::string serialised = SerializeSoapRequest(kReportsNamespace, kGetTransactionDetailsOperation, fields);
  Log log;
  RewriteSoapRequest(kGetTransactionDetailsOperation, serialised, log, false);
  EXPECT_EQ(ReportEnvelope(WireForm::kTyped, kGetTransactionDetailsOperation,
                           {{"Username", "1032"}, {"Password", "pw&1<"}, {"GatewayID", "100001"}}),
            serialised);
}

TEST(SandboxReportsService, TellsTheServicesApartByTheirNamespaces) {
  SandboxRunner sandbox;
  HttpClient http;
  const std::vector<HttpHeader> headers = {{"Content-Type", std::string(kSoapContentType)}, {"SOAPAction", ""}};
  // A report sent to the transaction service, and a sale sent to the reports service.
  const HttpResponse report = http.Post(
      sandbox.HttpTransactUrl(),
      ReportEnvelope(WireForm::kRaw, kGetOpenBatchOperation, {{"UserName", "1"}, {"Password", ""}, {"SiteID", "1"}}),
      headers);
  EXPECT_EQ(report.status, 500);
  EXPECT_NE(report.body.find("Unknown operation 'GetOpenBatch' in namespace '" + kNamespace + "'"), std::string::npos);
  const HttpResponse sale = http.Post(sandbox.HttpReportsUrl(),
                                      PostXmlEnvelope(WireForm::kTyped, CardDocument("Sale", kVisa, "1.00")), headers);
  EXPECT_EQ(FaultText(sale, kPostXMLOperation),
            "Unknown operation 'PostXML' in namespace '" + std::string(kTransactNamespace) +
                "'; this service serves GetTransactionDetails, GetOpenAuths, GetOpenBatch, GetBatchHistory, "
                "GetClosedBatchTransactions and SearchTransactions in namespace '" +
                kNamespace + "'");
  EXPECT_TRUE(sandbox.Site(ReportExchange::kSite).open_batch.empty());
}

// Fault injection and request recording come with the server, for every service path.
TEST(SandboxReportsService, GetsInjectedFaultsAndIsRecorded) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttpAndHttps);
  HttpClient http;
  http.SetExtraCaBundle(SandboxRunner::CaFile().native());
  const std::string search = ReportEnvelope(WireForm::kRaw, kSearchTransactionsOperation,
                                            {{"UserName", "1032"},
                                             {"Password", "pw"},
                                             {"RecordCountOnly", "true"},
                                             {"MaxRecords", "0"},
                                             {"StartDate", kToday},
                                             {"EndDate", kToday},
                                             {"SearchXML", ""}});
  const std::vector<HttpHeader> headers = {{"Content-Type", std::string(kSoapContentType)}, {"SOAPAction", ""}};

  sandbox.InjectFault({.soap_fault = "Reports are busy"});
  const HttpResponse fault = http.Post(sandbox.HttpsReportsUrl(), search, headers);
  EXPECT_EQ(fault.status, 500);
  EXPECT_EQ(fault.content_type, "application/soap+xml; charset=utf-8");
  EXPECT_EQ(FaultText(fault, kSearchTransactionsOperation), "Reports are busy");
  EXPECT_NE(fault.body.find("<soap:Value>soap:Receiver</soap:Value>"), std::string::npos);

  sandbox.InjectFault({.status = 503, .content_type = "text/html"});
  const HttpResponse unavailable = http.Post(sandbox.HttpReportsUrl(), search, headers);
  EXPECT_EQ(unavailable.status, 503);
  EXPECT_EQ(unavailable.content_type, "text/html");

  sandbox.InjectFault({.truncate_body = 20});
  EXPECT_EQ(http.Post(sandbox.HttpReportsUrl(), search, headers).body, "<?xml version=\"1.0\" ");

  const HttpResponse served = http.Post(sandbox.HttpsReportsUrl(), search, headers);
  EXPECT_EQ(ElementText(served.body, "SearchTransactionsResult"),
            "<Transactions><Transaction><recordcount>0</recordcount></Transaction></Transactions>");

  const std::vector<sandbox::ReceivedRequest> received = sandbox.Received();
  ASSERT_EQ(received.size(), 4u);
  for (const sandbox::ReceivedRequest& request : received) {
    EXPECT_EQ(request.request_line, "POST /wswebservices/reports.asmx HTTP/1.1");
    EXPECT_EQ(request.body, search);
  }
  EXPECT_TRUE(received[0].tls);
  EXPECT_FALSE(received[1].tls);
}

// Every answer to a damaged request is a fault or a report document that is XML.
TEST(SandboxReportsService, SurvivesGeneratedDamage) {
  sandbox::Gateway gateway;
  for (const char* amount : {"10.00", "10.05", "2.50"}) {
    gateway.PostTransaction(
        1032, ReportExchange::kSite,
        sandbox::ReadTransactionRequest(CardDocument("Sale", kVisa, amount, "<city>A&amp;B</city>")));
    gateway.PostTransaction(1032, ReportExchange::kSite,
                            sandbox::ReadTransactionRequest(CardDocument("Auth", kMasterCard, amount)));
  }
  gateway.CloseBatch(ReportExchange::kSite, std::nullopt);
  sandbox::ReportsService service(gateway);

  const std::string site = std::to_string(ReportExchange::kSite);
  const std::string search = "<search><city>a&amp;b</city><amount>10.00</amount><transtype>SALE</transtype></search>";
  std::vector<std::string> seeds;
  for (const WireForm form : {WireForm::kTyped, WireForm::kRaw}) {
    seeds.push_back(
        ReportEnvelope(form, kGetOpenBatchOperation, {{"UserName", kUser}, {"Password", "p"}, {"SiteID", site}}));
    seeds.push_back(ReportEnvelope(
        form, kGetBatchHistoryOperation,
        {{"UserName", kUser}, {"Password", "p"}, {"SiteID", site}, {"StartDate", kToday}, {"EndDate", kToday}}));
    seeds.push_back(ReportEnvelope(form, kGetClosedBatchTransactionsOperation,
                                   {{"UserName", kUser}, {"Password", "p"}, {"SiteID", site}, {"BatchID", "1"}}));
    seeds.push_back(ReportEnvelope(form, kGetOpenAuthsOperation,
                                   {{"UserName", kUser},
                                    {"Password", "p"},
                                    {"SiteID", site},
                                    {"StartDate", kToday + "T11:00:27.359+01:00"},
                                    {"EndDate", kToday + "T11:00:27.359Z"}}));
    seeds.push_back(ReportEnvelope(form, kGetTransactionDetailsOperation,
                                   {{"Username", kUser}, {"Password", "p"}, {"GatewayID", "100001"}}));
    seeds.push_back(ReportEnvelope(form, kSearchTransactionsOperation,
                                   {{"UserName", kUser},
                                    {"Password", "p"},
                                    {"RecordCountOnly", "false"},
                                    {"MaxRecords", "2"},
                                    {"StartDate", kToday},
                                    {"EndDate", kToday},
                                    {"SearchXML", EncodedSearchXml(form, search)}}));
  }
  std::mt19937 random(20240611);
  int faults = 0;
  int reports = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string body = Mutated(seeds[i % seeds.size()], random);
    const sandbox::HttpAnswer answer = service.Answer(body);
    ASSERT_TRUE(answer.status == 200 || answer.status == 500) << body;
    pugi::xml_document envelope;
    ASSERT_TRUE(envelope.load_string(answer.body.c_str())) << body;
    if (answer.status == 500) {
      ++faults;
      continue;
    }
    const pugi::xml_node result =
        xml::FirstElement(xml::FirstElement(xml::ChildByLocalName(envelope.document_element(), "Body")));
    ASSERT_TRUE(result.first_child().type() == pugi::node_element) << answer.body;
    reports += result.first_child().first_child().type() == pugi::node_element;  // a report with a record or an error
  }
  EXPECT_GT(faults, 10000);  // the damage does reach the checks
  EXPECT_GT(reports, 300);   // and reports are still written
}

}  // namespace
}  // namespace kavron::testing
