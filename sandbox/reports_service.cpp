/*
 * Answers the SOAP requests of the reports service. ReportsService::Answer reads the body, finds
 * the operation in kOperations and calls its function, which reads the fields and then builds the
 * report inside Gateway::Read. Failures take two routes: a ReportInputError becomes an error
 * document within a normal result, a SoapRequestError becomes a fault.
 */
#include "sandbox/reports_service.h"

#include <algorithm>
#include <array>
#include <string>

#include "sandbox/reports.h"
#include "sandbox/soap_fields.h"
#include "services/reports_contract.h"

namespace kavron::sandbox {

namespace {

using namespace services;

// StartDate or EndDate of a report whose dates are text: bad input when not a short date.
ReportDay ShortDate(std::string_view field, const std::string& text) {
  const std::optional<ReportDay> day = ParseShortDate(text);
  if (!day) {
    throw ReportInputError(
        "40", "Invalid Date: the " + std::string(field) + " '" + text + "' is not a date of the form yyyy-MM-dd");
  }
  return *day;
}

DateRange ShortDates(const FieldReader& fields) {
  // Both texts are read before either is judged, so a request without a usable EndDate field gets
  // its fault even when StartDate is not a date.
  const std::string& start = fields.Text(kStartDateField);
  const std::string& end = fields.Text(kEndDateField);
  // Braced initialisers run from left to right, so when both dates are bad the error names
  // StartDate.
  return {ShortDate(kStartDateField, start), ShortDate(kEndDateField, end)};
}

// A field typed xs:dateTime: a request that cannot be served when it is not one.
ReportDay DateTime(const FieldReader& fields, std::string_view field) {
  const std::optional<ReportDay> day = ParseXmlDateTime(fields.Text(field));
  // FailType must not return, since the next line reads day without another test.
  if (!day) fields.FailType(field, "an XML Schema date-time");
  return *day;
}

// Each operation reads its fields first, so that a request that cannot be served is
// answered with a fault before any of its values is judged.
std::string GetTransactionDetails(const FieldReader& fields, const Gateway& gateway) {
  // This operation reads the user name through kUsernameField; the other five use kUserNameField.
  fields.Text(kUsernameField);
  fields.Text(kPasswordField);
  const std::int32_t gateway_id = fields.Integer(kGatewayIDField);
  // The report is built as a complete string within the callback, so no reference to the state
  // outlives Read.
  return gateway.Read([&](const GatewayState& state) { return TransactionDetailsReport(state, gateway_id); });
}

std::string GetOpenAuths(const FieldReader& fields, const Gateway& gateway) {
  fields.Text(kUserNameField);
  fields.Text(kPasswordField);
  const std::int32_t site_id = fields.Integer(kSiteIDField);
  // These dates are typed xs:dateTime, so a bad one ends in a fault, unlike the text dates of
  // ShortDates, which give error document "40".
  const DateRange dates{DateTime(fields, kStartDateField), DateTime(fields, kEndDateField)};
  return gateway.Read([&](const GatewayState& state) { return OpenAuthsReport(state, site_id, dates); });
}

std::string GetOpenBatch(const FieldReader& fields, const Gateway& gateway) {
  fields.Text(kUserNameField);
  fields.Text(kPasswordField);
  const std::int32_t site_id = fields.Integer(kSiteIDField);
  return gateway.Read([&](const GatewayState& state) { return OpenBatchReport(state, site_id); });
}

std::string GetBatchHistory(const FieldReader& fields, const Gateway& gateway) {
  fields.Text(kUserNameField);
  fields.Text(kPasswordField);
  const std::int32_t site_id = fields.Integer(kSiteIDField);
  // Read last, because a bad date throws ReportInputError, which would otherwise hide a fault due
  // for SiteID.
  const DateRange dates = ShortDates(fields);
  return gateway.Read([&](const GatewayState& state) { return BatchHistoryReport(state, site_id, dates); });
}

std::string GetClosedBatchTransactions(const FieldReader& fields, const Gateway& gateway) {
  fields.Text(kUserNameField);
  fields.Text(kPasswordField);
  const std::int32_t site_id = fields.Integer(kSiteIDField);
  const std::int32_t batch_id = fields.Integer(kBatchIDField);
  return gateway.Read([&](const GatewayState& state) { return ClosedBatchReport(state, site_id, batch_id); });
}

std::string SearchTransactions(const FieldReader& fields, const Gateway& gateway) {
  fields.Text(kUserNameField);
  fields.Text(kPasswordField);
  SearchQuery query;
  query.record_count_only = fields.Boolean(kRecordCountOnlyField);
  query.max_records = fields.Integer(kMaxRecordsField);
  // The text is fetched before the dates are judged but interpreted only after them, so a bad date
  // is reported ahead of anything wrong in the criteria.
  const std::string& search_xml = fields.Text(kSearchXMLField);
  query.dates = ShortDates(fields);
  query.criteria = ReadSearchCriteria(search_xml);
  return gateway.Read([&](const GatewayState& state) { return SearchReport(state, query); });
}

// One row of the dispatch table. A new operation needs a row and a larger array size;
// UnknownOperation takes its list of names from the same table.
struct Operation {
  std::string_view name;
  ReportLayout layout;  // of its report, and of its error answers
  std::string (*answer)(const FieldReader&, const Gateway&);
};

// In the order of the port type.
constexpr std::array<Operation, 6> kOperations = {{
    {kGetTransactionDetailsOperation, kTransactionsLayout, GetTransactionDetails},
    {kGetOpenAuthsOperation, kOpenAuthsLayout, GetOpenAuths},
    {kGetOpenBatchOperation, kOpenBatchLayout, GetOpenBatch},
    {kGetBatchHistoryOperation, kBatchesLayout, GetBatchHistory},
    {kGetClosedBatchTransactionsOperation, kBatchesLayout, GetClosedBatchTransactions},
    {kSearchTransactionsOperation, kTransactionsLayout, SearchTransactions},
}};

std::string UnknownOperation(const SoapRequest& request, bool ours) {
  std::string message = "Unknown operation '" + request.operation + "'";
  // The request's namespace is named only when it is the wrong one, since the operation name alone
  // may then look correct.
  if (!ours) message += " in namespace '" + request.operation_namespace + "'";
  message += "; this service serves ";
  for (std::size_t i = 0; i < kOperations.size(); ++i) {
    // With six operations, ", " goes before the second to the fifth and " and " before the sixth.
    if (i > 0) message += i + 1 == kOperations.size() ? " and " : ", ";
    message += kOperations[i].name;
  }
  return message + " in namespace '" + std::string(kReportsNamespace) + "'";
}

}  // namespace

HttpAnswer ReportsService::Answer(std::string_view body) {
  try {
    const SoapRequest request = ReadSoapRequest(body);
    const FieldReader fields(request);
    const bool ours = request.operation_namespace == kReportsNamespace;
    const auto operation = std::ranges::find(kOperations, request.operation, &Operation::name);
    // Name and namespace must both match. Fail must not return, because operation may be the end
    // of the table and is dereferenced below.
    if (!ours || operation == kOperations.end()) fields.Fail(UnknownOperation(request, ours));

    std::string document;
    try {
      document = operation->answer(fields, *gateway_);
    } catch (const ReportInputError& error) {
      // Caught here, inside the outer try, because the layout of the operation is needed. For an
      // unknown closed batch the document is a Batches element with result Error, code 31 and the
      // description.
      document = WriteReportError(operation->layout, error.Code(), error.what());
    }
    // Reports and error documents go back the same way, as a result in the SOAP version of the
    // request.
    return ResultAnswer(request.version, kReportsNamespace, request.operation, document);
  } catch (const SoapRequestError& error) {
    // The version comes from the error, since request is out of scope here and may never have been
    // read.
    return FaultAnswer(error.Version(), FaultSide::kClient, error.what());
  }
}

}  // namespace kavron::sandbox
