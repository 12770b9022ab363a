// SearchTransactions of the sandbox over loopback in both wire forms: the search
// document's criteria and type, RecordCountOnly, MaxRecords and the dates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/report_list.h"
#include "tests/support/network/report_exchange.h"

namespace kavron::testing {
namespace {

// Checks which stored transactions a search returns and how it reports counts, limits, dates and
// unusable search documents. The fixture first sends seven transactions in a fixed order, which
// gives them known gate ids, and the tests then search among them and compare lists of those ids
// or the complete answer text. Searching doesn't change the records, so cases within a test are
// independent of each other. The last tests check that the fields and types offered by the client
// are accepted and that bad documents yield an exact error text.
const std::string kYesterday = ShortDateFromToday(-1);
const std::string kToday = ShortDateFromToday(0);
const std::string kTomorrow = ShortDateFromToday(1);

using GateIds = std::vector<std::string>;
// In the order in which the constructor sends the transactions, which is also the order in which a
// search lists them.
const GateIds kAll = {"100001", "100002", "100003", "100004", "100005", "100006", "100007"};

// Seven transactions: two sites and clients, approvals and a decline, sales, auths, a
// void and a check verification, card holders to look for.
class SandboxSearch : public ::testing::TestWithParam<WireForm> {
 protected:
  SandboxSearch() : exchange_(GetParam()) {
    ConnectionSettings other = TestConnectionSettings();
    other.client_id = "1033";
    other.site_id = "910590174";
    // The elements of a braced list are evaluated from left to right, so the requests go out in
    // the order written and the gate ids follow it. The Void relies on this: it names 100001, the
    // first sale. The Auth of 7.51 is declined because of its cents, yet it gets gate id 100003
    // and stays searchable.
    const std::vector<std::string> replies = {
        exchange_.Transact(CardDocument("Sale", "4111111111111111", "10.00",
                                        "<client_transref>INV-1</client_transref><first_name>Ann</first_name>"
                                        "<last_name>Lee</last_name><city>Springfield</city><state>IL</state>"
                                        "<zip>62701</zip><email>ann@example.test</email>")),
        exchange_.Transact(
            CardDocument("Sale", "5555555555554444", "25.00", "<first_name>A&amp;B</first_name><server>S7</server>")),
        exchange_.Transact(CardDocument("Auth", "378282246310005", "7.51", "<last_name>Lee</last_name>")),
        exchange_.Transact(CardDocument("Auth", "5555555555554444", "30.00", "<city>springfield</city>")),
        exchange_.Transact(RequestDocument({{"transtype", "Void"}, {"gateid", "100001"}})),
        exchange_.Transact(CardDocument("Sale", "6011111111111117", "12.00", "<first_name>Ann</first_name>"), other),
        exchange_.Transact(
            RequestDocument({{"transtype", "Checkver"}, {"amount", "4.00"}, {"cardnumber", "123456789"}})),
    };
    // A seed request that ended in an error would get no gate id and shift the later ones, so this
    // check explains failures that would otherwise look like search faults. EXPECT is used because
    // GoogleTest's ASSERT macros return and can't be used in a constructor.
    for (std::size_t i = 0; i < replies.size(); ++i) {
      EXPECT_EQ(ElementText(replies[i], "gateid"), kAll[i]) << replies[i];
    }
  }

  // Reduces the answer to the gate ids in their listed order, so comparisons check the order too.
  // A max_records of 0 means no limit.
  GateIds Found(const std::string& document, bool count_only = false, int max_records = 0,
                const std::string& start = kToday, const std::string& end = kToday) {
    return FieldOfRecords(exchange_.Search(document, start, end, count_only, max_records), "Transaction", "gateid");
  }

  ReportExchange exchange_;
};

std::string FormName(const ::testing::TestParamInfo<WireForm>& info) {
  return info.param == WireForm::kTyped ? "Typed" : "Raw";
}

INSTANTIATE_TEST_SUITE_P(BothWireForms, SandboxSearch, ::testing::Values(WireForm::kTyped, WireForm::kRaw), FormName);

// Criteria narrow each other. The last name Lee fits 100001, 100003 and the void 100005, and AUTH
// leaves 100003. A field given twice must match both values, so Ann together with Bob finds
// nothing. The void takes card, amount and holder from the sale it names, which is why 100005
// appears beside 100001 so often.
TEST_P(SandboxSearch, FindsTheTransactionsThatMeetEveryCriterion) {
  struct Case {
    const char* document;
    GateIds found;
  } cases[] = {
      // No criteria: every transaction of the days, of every site.
      {"", kAll},
      {" \n ", kAll},
      {"<search></search>", kAll},
      // The type, its letter case ignored; "ALL" in any case stands for every type.
      {"<search><transtype>SALE</transtype></search>", {"100001", "100002", "100006"}},
      {"<search><transtype>Auth</transtype></search>", {"100003", "100004"}},
      {"<search><transtype>all</transtype></search>", kAll},
      {"<search>\n  <transtype>CHECKVER</transtype>\n</search>", {"100007"}},
      {"<search><cardnumber>4111111111111111</cardnumber><transtype>VOID</transtype></search>", {"100005"}},
      // Card fields: the whole number, a part of it, the card type.
      {"<search><cardnumber>4111111111111111</cardnumber></search>", {"100001", "100005"}},
      {"<search><cardnumber>1111</cardnumber></search>", {}},
      {"<search><cardpart>1111</cardpart></search>", {"100001", "100005", "100006"}},  // 6011111111111117 too
      {"<search><cardpart>3782</cardpart></search>", {"100003"}},
      {"<search><cardid>mc</cardid></search>", {"100002", "100004"}},
      // The amount as a number, also with the reports' four decimals.
      {"<search><amount>10.00</amount></search>", {"100001", "100005"}},
      {"<search><amount>10.0000</amount></search>", {"100001", "100005"}},
      {"<search><amount> 30</amount></search>", {"100004"}},
      // Texts, ASCII letter case ignored; "&amp;" is an "&" on both paths. A void has the
      // card holder of the transaction it voids, and a reference of its own.
      {"<search><firstname>ann</firstname></search>", {"100001", "100005", "100006"}},
      {"<search><firstname>A&amp;B</firstname></search>", {"100002"}},
      {"<search><clienttransref>inv-1</clienttransref></search>", {"100001"}},
      {"<search><city>Springfield</city></search>", {"100001", "100004", "100005"}},
      {"<search><server>s7</server></search>", {"100002"}},
      {"<search><city>SPRINGFIELD</city><state>il</state><zip>62701</zip><email>ANN@example.test</email>"
       "<lastname>Lee</lastname></search>",
       {"100001", "100005"}},
      {"<search><firstname>Ann</firstname><firstname>Bob</firstname></search>", {}},
      // Site and client, and criteria together with a type; declines are found too.
      {"<search><firstname>Ann</firstname><siteid>228226448</siteid></search>", {"100001", "100005"}},
      {"<search><clientid> 1033 </clientid></search>", {"100006"}},
      {"<search><lastname>Lee</lastname><transtype>AUTH</transtype></search>", {"100003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(Found(c.document), c.found);
  }
}

TEST_P(SandboxSearch, HonoursRecordCountOnlyMaxRecordsAndTheDates) {
  // Both ends of the date range are inclusive: a range from today to today finds today's seven
  // transactions.
  EXPECT_EQ(exchange_.Search("", kToday, kToday, true),
            "<Transactions><Transaction><recordcount>7</recordcount></Transaction></Transactions>");
  EXPECT_EQ(exchange_.Search("<search><transtype>SALE</transtype></search>", kToday, kToday, true),
            "<Transactions><Transaction><recordcount>3</recordcount></Transaction></Transactions>");
  // The count is of every match; MaxRecords limits the records listed, oldest first.
  EXPECT_EQ(exchange_.Search("", kToday, kToday, true, 2),
            "<Transactions><Transaction><recordcount>7</recordcount></Transaction></Transactions>");
  // The limit applies to the matches, not to the records looked at: of the three sales 100001,
  // 100002 and 100006, the first two are listed.
  EXPECT_EQ(Found("", false, 2), (GateIds{"100001", "100002"}));
  EXPECT_EQ(Found("<search><transtype>SALE</transtype></search>", false, 2), (GateIds{"100001", "100002"}));
  EXPECT_EQ(Found("", false, 100), kAll);

  EXPECT_EQ(Found("", false, 0, kYesterday, kTomorrow), kAll);
  EXPECT_EQ(Found("", false, 0, kTomorrow, kTomorrow), GateIds{});
  EXPECT_EQ(Found("", false, 0, kYesterday, kYesterday), GateIds{});
  // A range whose start lies after its end is answered as an empty result, not as an error.
  EXPECT_EQ(Found("", false, 0, kTomorrow, kYesterday), GateIds{});
  // No match still gives a record when counting, with the count 0, while a listing gives an empty
  // Transactions element.
  EXPECT_EQ(exchange_.Search("", kTomorrow, kTomorrow, true),
            "<Transactions><Transaction><recordcount>0</recordcount></Transaction></Transactions>");
  EXPECT_EQ(exchange_.Search("<search><firstname>Nobody</firstname></search>", kToday, kToday),
            "<Transactions></Transactions>");
}

// The criteria and types that the client's Reports tab offers are all searchable.
TEST_P(SandboxSearch, TakesEveryFieldAndTypeTheClientOffers) {
  for (const std::string_view field : kSearchFields) {
    SCOPED_TRACE(field);
    const std::string name(field);
    // The value 1 suits text fields as well as those that must be an amount or a whole number, so
    // an error here points to the field's name and not to its value.
    const std::string answer = exchange_.Search("<search><" + name + ">1</" + name + "></search>", kToday, kToday);
    // A successful answer has no result element and ElementText gives an empty string; an error
    // answer would give "Error".
    EXPECT_EQ(ElementText(answer, "result"), "") << answer;
  }
  for (const std::string_view type : kTransactionTypeFilter) {
    SCOPED_TRACE(type);
    const std::string answer =
        exchange_.Search("<search><transtype>" + std::string(type) + "</transtype></search>", kToday, kToday);
    EXPECT_EQ(ElementText(answer, "result"), "") << answer;
  }
}

// The texts for malformed XML and their offsets are pugixml's. In the first case the name "b" ends
// at the "<" at offset 22, and 23 is the place just after it; the second document has 34
// characters, so 33 is its last. Field names are case-sensitive, unlike the values. An empty
// transtype is an error, whereas leaving it out means every type.
TEST_P(SandboxSearch, AnswersAnErrorForASearchDocumentItCannotUse) {
  struct Case {
    const char* document;
    const char* code;
    const char* description;
  } cases[] = {
      {"<search><firstname>a<b</firstname></search>", "41",
       "Invalid Search XML: Error parsing start element tag at offset 23"},
      {"<search><firstname>Ann</firstname>", "41", "Invalid Search XML: Start-end tags mismatch at offset 33"},
      {"<filter><firstname>Ann</firstname></filter>", "41",
       "Invalid Search XML: its root element is 'filter', not 'search'"},
      {"<search/><search/>", "41", "Invalid Search XML: it has a second root element 'search'"},
      {"<search><colour>red</colour></search>", "41", "Invalid Search XML: unknown field 'colour'"},
      {"<search><FirstName>Ann</FirstName></search>", "41", "Invalid Search XML: unknown field 'FirstName'"},
      {"<search><amount>ten</amount></search>", "41", "Invalid Search XML: the amount 'ten' is not an amount"},
      {"<search><amount>1.005</amount></search>", "41", "Invalid Search XML: the amount '1.005' is not an amount"},
      {"<search><siteid>x1</siteid></search>", "41", "Invalid Search XML: the siteid 'x1' is not a whole number"},
      {"<search><transtype>Refund</transtype></search>", "10", "Invalid Transaction Type"},
      {"<search><transtype></transtype></search>", "10", "Invalid Transaction Type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // Errors are placed directly in the Transactions element, without the Transaction record that
    // a match or a count has.
    EXPECT_EQ(exchange_.Search(c.document, kToday, kToday),
              std::string("<Transactions><result>Error</result><responsecode>") + c.code +
                  "</responsecode><description>" + c.description + "</description></Transactions>");
  }
}

}  // namespace
}  // namespace kavron::testing
