#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/connection_settings.h"
#include "platform/http_client.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/report_envelopes.h"
#include "tests/support/transact_wire.h"

// Transactions and reports against an in-process sandbox in one of the client's wire
// forms, for tests of the sandbox's reports service. Every request carries the Retail
// identifiers of TestConnectionSettings().
namespace kavron::testing {

class ReportExchange {
 public:
  static constexpr std::int32_t kSite = 228226448;  // TestConnectionSettings()

  explicit ReportExchange(WireForm form) : form_(form) {}

  WireForm Form() const { return form_; }
  SandboxRunner& Sandbox() { return sandbox_; }

  // The reply document of a PostXML carrying document.
  std::string Transact(const std::string& document, const ConnectionSettings& settings = TestConnectionSettings());
  // The gate id of the reply to document.
  std::string GateIdOf(const std::string& document, const ConnectionSettings& settings = TestConnectionSettings());
  std::string CloseBatch(const ConnectionSettings& settings = TestConnectionSettings());

  // The HTTP answer to a report request of the exchange's form.
  HttpResponse PostReport(std::string_view operation, const std::vector<ReportField>& fields);
  // The content of the operation's result element.
  std::string Report(std::string_view operation, const std::vector<ReportField>& fields);

  // The six reports with the test credentials; dates as the request carries them.
  std::string OpenBatch(std::int32_t site_id = kSite);
  std::string BatchHistory(const std::string& start, const std::string& end, std::int32_t site_id = kSite);
  std::string ClosedBatchTransactions(const std::string& batch_id, std::int32_t site_id = kSite);
  std::string OpenAuths(const std::string& start, const std::string& end, std::int32_t site_id = kSite);
  std::string TransactionDetails(const std::string& gateway_id);
  // search_document as the client builds it; encoded here for the form.
  std::string Search(const std::string& search_document, const std::string& start, const std::string& end,
                     bool record_count_only = false, std::int32_t max_records = 0);

 private:
  WireForm form_;
  SandboxRunner sandbox_;
  HttpClient http_;
};

// "<request>" with transtype, amount, cardnumber, expiry 12/2099, then extra (elements
// as text, not escaped), "</request>".
std::string CardDocument(std::string_view type, std::string_view card_number, std::string_view amount,
                         std::string_view extra = "");

// A report record's fields by position, as the client reads them: (name, value).
using ReportRecord = std::vector<std::pair<std::string, std::string>>;

// The records of a report document (container, then records named record_tag).
std::vector<ReportRecord> ReportRecords(std::string_view document, std::string_view record_tag);

// The values of one field of every record, in order.
std::vector<std::string> FieldOfRecords(std::string_view document, std::string_view record_tag, std::string_view field);

// document with the text of every transdate and closedate element replaced by "TIME", so
// that documents can be compared whole.
std::string WithoutTimes(std::string_view document);

// Dates as the requests carry them: the local date days from today as "yyyy-MM-dd".
std::string ShortDateFromToday(int days);

}  // namespace kavron::testing
