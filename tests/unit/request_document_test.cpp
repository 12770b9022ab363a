/*
 * Pins the exact XML text that BuildRequestDocument makes from a TransactionInputs, and the code
 * that ListItemCode cuts from a list entry. Sale() gives a plain card sale, most tests change some
 * of its fields, and kSaleStart and kNoFlags hold the stretches of expected text that such changes
 * leave alone. The tests compare the whole document, so a moved, added or dropped element fails
 * just as a wrong value does.
 */
#include "core/request_document.h"

#include <gtest/gtest.h>

#include <string>

namespace kavron {
namespace {

// A card sale with every optional field empty.
TransactionInputs Sale() {
  TransactionInputs in;
  // The payment method and the cvv2 are filled in although neither shows up in kSaleStart, so even
  // the plain sale checks that they stay out of the document.
  in.payment_method = "Credit Card";
  in.transaction_type = "Sale";
  in.card_number = "4012000033330026";
  in.cvv2 = "123";
  in.expiry_month = "07";
  in.expiry_year = "2031";
  in.amount = "12.34";
  return in;
}

// Fits only inputs that keep the type, amount and card fields of Sale(). A test that changes one
// of these has to spell out its own start.
constexpr const char* kSaleStart =
    "<request><transtype>Sale</transtype><amount>12.34</amount><cardnumber>4012000033330026</cardnumber>"
    "<expmonth>07</expmonth><expyear>2031</expyear>";
// Both flags are written even when false, right after the card data and before any gateid.
constexpr const char* kNoFlags = "<cardpresent>no</cardpresent><corporatecard>no</corporatecard>";

TEST(RequestDocument, CardSaleWithNothingOptional) {
  EXPECT_EQ(BuildRequestDocument(Sale()),
            std::string(kSaleStart) + kNoFlags + "<allow_duplicates>no</allow_duplicates></request>");
}

TEST(RequestDocument, TrackDataReplacesTheCardFields) {
  TransactionInputs in = Sale();
  // Sale() still has its card number and expiry filled in, so this shows that track data wins: one
  // trackdata element stands where the three card elements would be.
  in.track_data = "%B4012^TEST?";
  EXPECT_EQ(
      BuildRequestDocument(in),
      std::string("<request><transtype>Sale</transtype><amount>12.34</amount><trackdata>%B4012^TEST?</trackdata>") +
          kNoFlags + "<allow_duplicates>no</allow_duplicates></request>");
}

// Unlike the optional fields further down, the amount and the card elements are written even
// without a value. The empty track_data is what selects the three card elements here.
TEST(RequestDocument, EmptyCardFieldsAndAmountStillTakeTheirElements) {
  TransactionInputs in;
  in.transaction_type = "Sale";
  EXPECT_EQ(BuildRequestDocument(in),
            std::string("<request><transtype>Sale</transtype><amount></amount><cardnumber></cardnumber>"
                        "<expmonth></expmonth><expyear></expyear>") +
                kNoFlags + "<allow_duplicates>no</allow_duplicates></request>");
}

TEST(RequestDocument, FlagsAreYesOrNo) {
  TransactionInputs in = Sale();
  in.card_present = true;
  in.business_card = true;
  in.allow_duplicates = true;
  EXPECT_EQ(BuildRequestDocument(in), std::string(kSaleStart) +
                                          "<cardpresent>yes</cardpresent><corporatecard>yes</corporatecard>"
                                          "<allow_duplicates>yes</allow_duplicates></request>");
}

// The transaction type alone decides whether gateid is written, not whether there is a value:
// "Void" with an empty id gives "<gateid></gateid>", while "Sale" with "G-77" gives nothing.
TEST(RequestDocument, GateIdOnlyForTheFourTypesThatReferToATransaction) {
  struct Case {
    const char* type;
    const char* gate_id;
    bool carried;
  } cases[] = {
      {"Void", "G-77", true},      {"Credit", "G-77", true},    {"Force", "G-77", true},
      {"Reversal", "G-77", true},  {"Void", "", true},  // also as an empty element
      {"Sale", "G-77", false},     {"Auth", "G-77", false},     {"Tipedit", "G-77", false},
      {"Checkver", "G-77", false}, {"Activate", "G-77", false}, {"Redem", "G-77", false},
      {"void", "G-77", false},     {"VOID", "G-77", false},  // the comparison is case-sensitive
      {"", "G-77", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TransactionInputs in = Sale();
    in.transaction_type = c.type;
    in.gate_id = c.gate_id;
    // When carried, the element stands between the two card flags and allow_duplicates, so its
    // place is checked along with its presence.
    const std::string gate = c.carried ? std::string("<gateid>") + c.gate_id + "</gateid>" : "";
    EXPECT_EQ(BuildRequestDocument(in),
              std::string("<request><transtype>") + c.type +
                  "</transtype><amount>12.34</amount><cardnumber>4012000033330026</cardnumber>"
                  "<expmonth>07</expmonth><expyear>2031</expyear>" +
                  kNoFlags + gate + "<allow_duplicates>no</allow_duplicates></request>");
  }
}

// These fields follow allow_duplicates in a fixed order, and an empty one is left out altogether.
// Some element names differ from the field names: reference is written as client_transref and
// stay_duration as stayduration.
TEST(RequestDocument, OptionalFieldsInTheirOrderWhenNotEmpty) {
  TransactionInputs in = Sale();
  in.reference = "R1";
  in.auth_code = "A1";
  in.first_name = "Ann";
  in.last_name = "Lee";
  in.address = "1 Main St";
  in.city = "Ottawa";
  in.state = "ON";
  in.zip = "K1A";
  in.country = "CA";
  in.phone = "555";
  in.email = "a@b.c";
  in.stay_duration = "3";
  EXPECT_EQ(BuildRequestDocument(in),
            std::string(kSaleStart) + kNoFlags +
                "<allow_duplicates>no</allow_duplicates><client_transref>R1</client_transref><authcode>A1</authcode>"
                "<first_name>Ann</first_name><last_name>Lee</last_name><address>1 Main St</address>"
                "<city>Ottawa</city><state>ON</state><zip>K1A</zip><country>CA</country><phone>555</phone>"
                "<email>a@b.c</email><stayduration>3</stayduration></request>");

  in.first_name.clear();  // one empty field in the middle leaves no trace
  in.zip.clear();
  in.stay_duration.clear();
  EXPECT_EQ(BuildRequestDocument(in),
            std::string(kSaleStart) + kNoFlags +
                "<allow_duplicates>no</allow_duplicates><client_transref>R1</client_transref><authcode>A1</authcode>"
                "<last_name>Lee</last_name><address>1 Main St</address><city>Ottawa</city><state>ON</state>"
                "<country>CA</country><phone>555</phone><email>a@b.c</email></request>");
}

TEST(RequestDocument, PaymentMethodCvv2AndIllegibleNeverEnter) {
  TransactionInputs in = Sale();
  in.payment_method = "PAYMENT-METHOD";
  in.cvv2 = "CVV-VALUE";
  in.cvv2_illegible = true;
  const std::string document = BuildRequestDocument(in);
  // Comparing with the plain sale catches an influence of any of the three fields, not just a
  // copied value. The search below then names the cvv2 outright.
  EXPECT_EQ(document, BuildRequestDocument(Sale()));
  EXPECT_EQ(document.find("CVV-VALUE"), std::string::npos);
}

// Nothing is escaped or decoded on the way in: "A<b>&c" keeps its signs, and "x&lt;y" neither
// turns into "x<y" nor has its ampersand escaped again.
TEST(RequestDocument, ValuesGoInVerbatim) {
  TransactionInputs in = Sale();
  in.first_name = "A<b>&c";
  in.last_name = "x&lt;y";
  EXPECT_EQ(BuildRequestDocument(in), std::string(kSaleStart) + kNoFlags +
                                          "<allow_duplicates>no</allow_duplicates><first_name>A<b>&c</first_name>"
                                          "<last_name>x&lt;y</last_name></request>");
}

// Only the first '>' counts, so "A>B>C" gives "A". A leading '>' leaves an empty code, and a text
// without any '>' comes back whole.
TEST(RequestDocument, ListItemCodeIsTheTextBeforeTheFirstGreaterThan) {
  struct Case {
    const char* item;
    const char* code;
  } cases[] = {
      {"AB>Alberta", "AB"}, {"US>United States", "US"},
      {"Quebec", "Quebec"},  // typed by hand: sent whole
      {">Ontario", ""},     {"", ""},
      {"A>B>C", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(ListItemCode(c.item), c.code);
  }
}

// Runs the two functions in sequence: ">Ontario" is cut to an empty code, which the builder then
// treats as a state that was not filled in, while "US>United States" arrives as "US".
TEST(RequestDocument, StateCutToNothingGivesNoStateElement) {
  TransactionInputs in = Sale();
  in.state = ListItemCode(">Ontario");
  in.country = ListItemCode("US>United States");
  EXPECT_EQ(BuildRequestDocument(in), std::string(kSaleStart) + kNoFlags +
                                          "<allow_duplicates>no</allow_duplicates><country>US</country></request>");
}

}  // namespace
}  // namespace kavron
