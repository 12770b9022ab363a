// The values a report request sends, per report, and the transaction of a follow-up
// action.
#include "core/report_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/follow_up_action.h"
#include "services/report_operations.h"
#include "tests/support/scoped_time_zone.h"

namespace kavron {
namespace {

using ::testing::ElementsAre;

// Checks how inputs and settings become what a report call sends, and how a listed row becomes a
// follow-up transaction. Inputs supplies one full set whose values differ from each other, so a
// value in the wrong position is noticed; Values passes it to ReportValues with the record of the
// chosen report. The remaining tests cover the call options, the transaction built by
// FollowUpInputs and the kGateIdTypes table with its approval check.
ReportInputs Inputs() {
  ReportInputs in;
  in.user_name = "1032";
  in.password = "pw";
  in.site_id = "228226448";
  in.start_date = {2031, 3, 5, 11, 0, 27, 359};
  in.end_date = {2031, 3, 15, 11, 0, 27, 359};
  in.batch_id = "3";
  in.gateway_id = "100007";
  in.max_records = "25";
  in.record_count_only = true;
  in.search_document = "<search><transtype>SALE</transtype></search>";
  return in;
}

// The Report value is used directly as the index into kReportOperations, so the enum and that
// array must keep the same order.
std::vector<std::string> Values(Report report, const ReportInputs& in = Inputs()) {
  return ReportValues(*services::kReportOperations[report], in);
}

TEST(ReportRequest, ValuesOfEachReportInFieldOrder) {
  // POSIX zone strings count westward, so "-5:30" means 5:30 ahead of UTC. Without a fixed zone
  // the offsets expected for kOpenAuths would depend on the machine.
  const testing::ScopedTimeZone zone("<+0530>-5:30");
  EXPECT_THAT(Values(kOpenBatch), ElementsAre("1032", "pw", "228226448"));
  EXPECT_THAT(Values(kBatchHistory), ElementsAre("1032", "pw", "228226448", "2031-03-05", "2031-03-15"));
  EXPECT_THAT(Values(kClosedBatchTransactions), ElementsAre("1032", "pw", "228226448", "3"));
  // The one report here that sends a time of day: milliseconds are kept and the local offset is
  // added. The others cut the same inputs down to the date.
  EXPECT_THAT(Values(kOpenAuths),
              ElementsAre("1032", "pw", "228226448", "2031-03-05T11:00:27.359+05:30", "2031-03-15T11:00:27.359+05:30"));
  EXPECT_THAT(Values(kTransactionDetails), ElementsAre("1032", "pw", "100007"));
  EXPECT_THAT(Values(kSearchTransactions), ElementsAre("1032", "pw", "true", "25", "2031-03-05", "2031-03-15",
                                                       "<search><transtype>SALE</transtype></search>"));
  ReportInputs in = Inputs();
  in.record_count_only = false;
  EXPECT_EQ(Values(kSearchTransactions, in).at(2), "false");
}

TEST(ReportRequest, ShortDateIsIso) {
  // The last millisecond of a day must not round up to the next date.
  EXPECT_EQ(ShortDate({2031, 3, 5, 23, 59, 59, 999}), "2031-03-05");
  // Years are padded to four digits, so 999 gives "0999".
  EXPECT_EQ(ShortDate({999, 12, 31}), "0999-12-31");
}

// Both paths go to the Request URL; the typed path with an empty one to the built-in
// address (GatewayClient::Call).
TEST(ReportRequest, CallOptionsFromTheSettings) {
  ConnectionSettings settings;
  settings.use_httprio = true;
  settings.show_request_xml = true;
  // Set to a different address so that the checks below prove the address comes from the second
  // argument.
  settings.trans_url = "https://elsewhere/transact.asmx";
  const CallOptions typed = ReportCallOptions(settings, "https://host/reports.asmx");
  EXPECT_TRUE(typed.typed_path);
  EXPECT_TRUE(typed.show_request_xml);
  EXPECT_FALSE(typed.log_result_xml);
  EXPECT_EQ(typed.address, "https://host/reports.asmx");
  // No setting assigned above turns this on; a report call asks for it on the typed path
  // regardless.
  EXPECT_TRUE(typed.log_envelope_on_typed_path);
  settings.use_httprio = false;
  settings.log_result_xml = true;
  const CallOptions raw = ReportCallOptions(settings, "http://host:1/r");
  EXPECT_FALSE(raw.typed_path);
  EXPECT_TRUE(raw.log_result_xml);
  EXPECT_EQ(raw.address, "http://host:1/r");
}

TEST(FollowUpAction, TransactionOfTheListedRow) {
  // The three card values go in as track data, card number and CVV2, in that order; the checks
  // below tell them apart by content.
  const TransactionInputs in =
      FollowUpInputs(kGateIdTypes[kVoidType], "100003", "          10.00", {"%B4111^X^2512?", "4111", "123"});
  EXPECT_EQ(in.payment_method, "");
  EXPECT_EQ(in.transaction_type, "Void");
  EXPECT_EQ(in.gate_id, "100003");
  EXPECT_EQ(in.track_data, "%B4111^X^2512?");
  EXPECT_EQ(in.card_number, "4111");
  EXPECT_EQ(in.cvv2, "123");
  EXPECT_EQ(in.expiry_month, "");
  EXPECT_EQ(in.expiry_year, "");
  EXPECT_EQ(in.amount, "          10.00");  // as the grid shows it
  // Pointers to the members let one loop check every text that a follow-up leaves empty.
  for (const std::string* empty : {&in.reference, &in.auth_code, &in.first_name, &in.last_name, &in.address, &in.city,
                                   &in.state, &in.zip, &in.country, &in.phone, &in.email, &in.stay_duration}) {
    EXPECT_EQ(*empty, "");
  }
  EXPECT_FALSE(in.card_present);
  EXPECT_FALSE(in.business_card);
  EXPECT_FALSE(in.allow_duplicates);
  EXPECT_FALSE(in.cvv2_illegible);
  EXPECT_TRUE(in.show_reply);
}

TEST(FollowUpAction, ApprovalColumnsRefusalsAndRefreshes) {
  struct Expected {
    const char* name;
    int column;
    const char* refusal;
    bool refreshes;
  };
  // Entries follow kGateIdTypes by index. Void reads its approval from column 6 and the rest from
  // column 5; Reversal carries the same refusal text as Force.
  const Expected expected[] = {
      {"Void", 6, "Can not VOID a non-approved transaction", true},
      {"Credit", 5, "Can not CREDIT a non-approved transaction", false},
      {"Force", 5, "Can not Force a non-approved or non AUTH transaction", true},
      {"Reversal", 5, "Can not Force a non-approved or non AUTH transaction", false},
  };
  for (std::size_t i = 0; i < kGateIdTypes.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(kGateIdTypes[i].name, expected[i].name);
    EXPECT_EQ(kGateIdTypes[i].approval_column, expected[i].column);
    EXPECT_EQ(kGateIdTypes[i].refusal, expected[i].refusal);
    EXPECT_EQ(kGateIdTypes[i].refreshes_report, expected[i].refreshes);
  }
  EXPECT_TRUE(IsApproved("Y"));
  // Approval is an exact match with "Y": case counts and blanks are not trimmed. The cell is
  // printed on failure to show which one passed.
  for (const char* cell : {"N", "y", "", " Y", "Y ", "approved"}) EXPECT_FALSE(IsApproved(cell)) << cell;
}

}  // namespace
}  // namespace kavron
