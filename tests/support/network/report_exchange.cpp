/*
 * Builds envelopes in the exchange's wire form, posts them to the sandbox's plain HTTP endpoints
 * and takes the result element's text out of the reply. The report methods put together their
 * fields and go through Report, which goes through PostReport; Transact and CloseBatch post to the
 * transact endpoint instead. The string results come from the body alone, so a test that needs the
 * whole HTTP answer calls PostReport. The free functions build card documents, take report
 * documents apart and make them comparable.
 */
#include "tests/support/network/report_exchange.h"

#include <time.h>

#include <pugixml.hpp>

#include <chrono>
#include <regex>

#include "services/reports_contract.h"
#include "services/soap_contract.h"

namespace kavron::testing {

namespace {

// The report methods send these fixed credentials, while Transact and CloseBatch use the settings
// they are given.
const std::string kUser = TestConnectionSettings().client_id;
const std::string kPassword = TestConnectionSettings().password;

}  // namespace

std::string ReportExchange::Transact(const std::string& document, const ConnectionSettings& settings) {
  const HttpResponse response =
      http_.Post(sandbox_.HttpTransactUrl(), PostXmlEnvelope(form_, document, settings),
                 {{"Content-Type", std::string(services::kSoapContentType)}, {"SOAPAction", ""}});
  return ElementText(response.body, "PostXMLResult");
}

// Unpacks twice: Transact takes the reply document out of the SOAP envelope, and gateid is then
// looked up in that document.
std::string ReportExchange::GateIdOf(const std::string& document, const ConnectionSettings& settings) {
  return ElementText(Transact(document, settings), "gateid");
}

std::string ReportExchange::CloseBatch(const ConnectionSettings& settings) {
  const HttpResponse response =
      http_.Post(sandbox_.HttpTransactUrl(), CloseBatchEnvelope(form_, settings),
                 {{"Content-Type", std::string(services::kSoapContentType)}, {"SOAPAction", ""}});
  return ElementText(response.body, "CloseBatchResult");
}

HttpResponse ReportExchange::PostReport(std::string_view operation, const std::vector<ReportField>& fields) {
  return http_.Post(sandbox_.HttpReportsUrl(), ReportEnvelope(form_, operation, fields),
                    {{"Content-Type", std::string(services::kSoapContentType)}, {"SOAPAction", ""}});
}

// The result element's name follows from the operation, so no report method has to unpack its own
// reply.
std::string ReportExchange::Report(std::string_view operation, const std::vector<ReportField>& fields) {
  return ElementText(PostReport(operation, fields).body, services::ResultElementName(operation));
}

std::string ReportExchange::OpenBatch(std::int32_t site_id) {
  return Report(services::kGetOpenBatchOperation,
                {{"UserName", kUser}, {"Password", kPassword}, {"SiteID", std::to_string(site_id)}});
}

std::string ReportExchange::BatchHistory(const std::string& start, const std::string& end, std::int32_t site_id) {
  return Report(services::kGetBatchHistoryOperation, {{"UserName", kUser},
                                                      {"Password", kPassword},
                                                      {"SiteID", std::to_string(site_id)},
                                                      {"StartDate", start},
                                                      {"EndDate", end}});
}

std::string ReportExchange::ClosedBatchTransactions(const std::string& batch_id, std::int32_t site_id) {
  return Report(
      services::kGetClosedBatchTransactionsOperation,
      {{"UserName", kUser}, {"Password", kPassword}, {"SiteID", std::to_string(site_id)}, {"BatchID", batch_id}});
}

std::string ReportExchange::OpenAuths(const std::string& start, const std::string& end, std::int32_t site_id) {
  return Report(services::kGetOpenAuthsOperation, {{"UserName", kUser},
                                                   {"Password", kPassword},
                                                   {"SiteID", std::to_string(site_id)},
                                                   {"StartDate", start},
                                                   {"EndDate", end}});
}

// This request spells the field Username, where the other reports have UserName.
std::string ReportExchange::TransactionDetails(const std::string& gateway_id) {
  return Report(services::kGetTransactionDetailsOperation,
                {{"Username", kUser}, {"Password", kPassword}, {"GatewayID", gateway_id}});
}

std::string ReportExchange::Search(const std::string& search_document, const std::string& start, const std::string& end,
                                   bool record_count_only, std::int32_t max_records) {
  return Report(services::kSearchTransactionsOperation, {{"UserName", kUser},
                                                         {"Password", kPassword},
                                                         {"RecordCountOnly", record_count_only ? "true" : "false"},
                                                         {"MaxRecords", std::to_string(max_records)},
                                                         {"StartDate", start},
                                                         {"EndDate", end},
                                                         {"SearchXML", EncodedSearchXml(form_, search_document)}});
}

// The type, amount and card number go in unescaped, just as extra does, so the caller must pass
// text that can stand inside XML.
std::string CardDocument(std::string_view type, std::string_view card_number, std::string_view amount,
                         std::string_view extra) {
  std::string document = "<request><transtype>";
  document.append(type).append("</transtype><amount>").append(amount).append("</amount><cardnumber>");
  document.append(card_number).append("</cardnumber><expmonth>12</expmonth><expyear>2099</expyear>");
  return document.append(extra).append("</request>");
}

std::vector<ReportRecord> ReportRecords(std::string_view document, std::string_view record_tag) {
  pugi::xml_document parsed;
  std::vector<ReportRecord> records;
  // A document that does not parse gives an empty list, the same as a report without records.
  if (!parsed.load_buffer(document.data(), document.size())) return records;
  // pugixml needs a NUL-terminated name, which a string_view does not promise.
  const std::string tag(record_tag);  // outlives the loop, which names records by it
  for (const pugi::xml_node record : parsed.document_element().children(tag.c_str())) {
    ReportRecord& fields = records.emplace_back();
    // An empty element gives "" rather than being left out, so the fields after it keep their
    // positions.
    for (const pugi::xml_node field : record.children()) fields.emplace_back(field.name(), field.text().get());
  }
  return records;
}

// A record without the field adds nothing and one that repeats it adds each value, so the result
// lines up with the records only when each has the field once.
std::vector<std::string> FieldOfRecords(std::string_view document, std::string_view record_tag,
                                        std::string_view field) {
  std::vector<std::string> values;
  for (const ReportRecord& record : ReportRecords(document, record_tag)) {
    for (const auto& [name, value] : record) {
      if (name == field) values.push_back(value);
    }
  }
  return values;
}

std::string WithoutTimes(std::string_view document) {
  // The pattern also matches an empty time. It ends at the start of the closing tag, whose name is
  // therefore left alone, and $1 puts the opening name back: a transdate of 10:15 becomes a
  // transdate of TIME.
  static const std::regex kTimes("<(transdate|closedate)>[^<]*</");
  return std::regex_replace(std::string(document), kTimes, "<$1>TIME</");
}

std::string ShortDateFromToday(int days) {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // Three days from 30 January makes tm_mday 33, which mktime turns into 2 February; a negative
  // count goes back the same way.
  local.tm_mday += days;  // mktime carries it over into months and years
  local.tm_hour = 12;     // clear of daylight saving's shifts
  // Lets mktime work out whether daylight saving applies on the new date instead of keeping
  // today's flag.
  local.tm_isdst = -1;
  mktime(&local);
  char text[16];
  strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace kavron::testing
