/*
 * Turns the inputs of a report request into the values its SOAP operation sends, and the
 * connection settings into the options of the call. ReportValues walks the operation's fields and
 * asks Value for each; Value picks the input by the field's name and leaves the form of a date to
 * DateValue. The operation's field table therefore decides what is sent and in which order, and
 * nothing is kept between calls.
 */
#include "core/report_request.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "services/report_operations.h"
#include "services/reports_contract.h"

namespace kavron {

std::string ShortDate(const xml::LocalDateTime& date) {
  // The text of a four-digit year needs 11 bytes with its terminator: 2009, 2, 28 gives
  // "2009-02-28". snprintf cuts a longer text instead of writing past the buffer.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

namespace {

std::string DateValue(const services::SoapOperationField& field, const xml::LocalDateTime& date) {
  return field.type == services::FieldType::kDateTime ? xml::LocalXmlDateTime(date) : ShortDate(date);
}

std::string Value(const services::SoapOperationField& field, const ReportInputs& in) {
  using namespace services;
  const std::string_view name = field.element;
  // Operations spell this field in two ways; both spellings take the same input.
  if (name == kUserNameField || name == kUsernameField) return in.user_name;
  if (name == kPasswordField) return in.password;
  if (name == kSiteIDField) return in.site_id;
  if (name == kStartDateField) return DateValue(field, in.start_date);
  if (name == kEndDateField) return DateValue(field, in.end_date);
  if (name == kBatchIDField) return in.batch_id;
  if (name == kGatewayIDField) return in.gateway_id;
  if (name == kMaxRecordsField) return in.max_records;
  if (name == kRecordCountOnlyField) return in.record_count_only ? "true" : "false";
  if (name == kSearchXMLField) return in.search_document;
  // A field without a branch above throws instead of going out empty, so a field added to an
  // operation needs its branch here.
  throw std::logic_error("A report request has no input for the field " + std::string(name));
}

}  // namespace

bool ReportReads(Report report, std::string_view element) {
  return std::ranges::any_of(services::kReportOperations.at(report)->fields,
                             [element](const services::SoapOperationField& field) { return field.element == element; });
}

std::vector<std::string> ReportValues(const services::SoapOperation& operation, const ReportInputs& inputs) {
  std::vector<std::string> values;
  values.reserve(operation.fields.size());
  // One value is pushed per field, so value i belongs to field i of the operation.
  for (const services::SoapOperationField& field : operation.fields) values.push_back(Value(field, inputs));
  return values;
}

CallOptions ReportCallOptions(const ConnectionSettings& settings, std::string request_url) {
  return {.typed_path = settings.use_httprio,
          .show_request_xml = settings.show_request_xml,
          .log_result_xml = settings.log_result_xml,
          .address = std::move(request_url),
          .log_envelope_on_typed_path = true};
}

}  // namespace kavron
