/*
 * Describes six report queries as compile-time data. Each record ties together a service, an
 * operation name, a SOAP action, a field list and an envelope template. TypedFields and
 * FilledEnvelope walk the field list alongside the caller's values, the first to build a typed
 * record, the second to fill the template. ReportEnvelopes and ReportActions are computed from
 * kReportOperations, so one index picks matching entries in all three.
 */
#pragma once

#include <array>

#include "services/operation_rows.h"
#include "services/report_envelopes.h"
#include "services/reports_contract.h"

// The operations of the reports service, one record each, and the tables of them, their
// envelopes (ReportEnvelopes) and their actions (ReportActions) in the order of the
// Reports tab's "Report Request" group. Each answers with a report document.
namespace kavron::services {

// Shared by all six records through a pointer. SerializeSoapRequest takes the request's namespace
// from here, so a change reaches every typed request.
inline constexpr SoapService kReportsService = {
    ServiceId::kReports, kReportsNamespace, kReportsBuiltInAddress, kReportsPortType,
    kReportsServiceName, kReportsPortName,  kReportsEndpointPath,
};

namespace reports_detail {
// Rows that several requests share. A request that needs another element, type or placeholder
// spells its own row out below.
inline constexpr SoapOperationField kUserName = {kUserNameField, FieldType::kText, kUserPlaceholder};
inline constexpr SoapOperationField kPassword = {kPasswordField, FieldType::kText, kPassPlaceholder};
// As a kInt32 it is parsed and written anew by TypedFields, which throws on text that is no whole
// number; FilledEnvelope only escapes the text.
inline constexpr SoapOperationField kSiteID = {kSiteIDField, FieldType::kInt32, kReportSitePlaceholder};
// TypedFields copies a kText date as given, with no check of its form.
inline constexpr SoapOperationField kStartShortDate = {kStartDateField, FieldType::kText, kStartDatePlaceholder};
inline constexpr SoapOperationField kEndShortDate = {kEndDateField, FieldType::kText, kEndDatePlaceholder};
}  // namespace reports_detail

// The order is a contract with the caller: values are matched to fields by position, and the typed
// request writes its elements in this order. The values "u", "p", "12" become UserName u, Password
// p, SiteID 12.
inline constexpr std::array<SoapOperationField, 3> kGetOpenBatchRequest = {
    {reports_detail::kUserName, reports_detail::kPassword, reports_detail::kSiteID}};

inline constexpr std::array<SoapOperationField, 5> kGetBatchHistoryRequest = {
    {reports_detail::kUserName, reports_detail::kPassword, reports_detail::kSiteID, reports_detail::kStartShortDate,
     reports_detail::kEndShortDate}};

inline constexpr std::array<SoapOperationField, 4> kGetClosedBatchTransactionsRequest = {
    {reports_detail::kUserName,
     reports_detail::kPassword,
     reports_detail::kSiteID,
     {kBatchIDField, FieldType::kInt32, kBatchIdPlaceholder}}};

// Same elements and placeholders as the shared date rows, but typed kDateTime. TypedFields and
// FilledEnvelope treat kDateTime just as they treat kText, so the type does not change what they
// produce.
inline constexpr std::array<SoapOperationField, 5> kGetOpenAuthsRequest = {
    {reports_detail::kUserName,
     reports_detail::kPassword,
     reports_detail::kSiteID,
     {kStartDateField, FieldType::kDateTime, kStartDatePlaceholder},
     {kEndDateField, FieldType::kDateTime, kEndDatePlaceholder}}};

// The one record that spells its user name "Username".
inline constexpr std::array<SoapOperationField, 3> kGetTransactionDetailsRequest = {
    {{kUsernameField, FieldType::kText, kUserPlaceholder},
     reports_detail::kPassword,
     {kGatewayIDField, FieldType::kInt32, kGatewayIdPlaceholder}}};

// SearchXML is the one kDocument, converted by ConvertForTypedPath or ConvertForRawPath instead of
// being copied or escaped. As the last field it is also the last one FilledEnvelope replaces, so
// no later replacement runs over the inserted document.
inline constexpr std::array<SoapOperationField, 7> kSearchTransactionsRequest = {
    {reports_detail::kUserName,
     reports_detail::kPassword,
     {kRecordCountOnlyField, FieldType::kBoolean, kRecordCountPlaceholder},
     {kMaxRecordsField, FieldType::kInt32, kMaxRecordsPlaceholder},
     reports_detail::kStartShortDate,
     reports_detail::kEndShortDate,
     {kSearchXMLField, FieldType::kDocument, kSearchXmlPlaceholder}}};

inline constexpr SoapOperation kGetOpenBatch = {&kReportsService,     kGetOpenBatchOperation, GetOpenBatchAction,
                                                kGetOpenBatchRequest, GetOpenBatchEnvelope,   SoapVersion::k11};
inline constexpr SoapOperation kGetBatchHistory = {&kReportsService,        kGetBatchHistoryOperation,
                                                   GetBatchHistoryAction,   kGetBatchHistoryRequest,
                                                   GetBatchHistoryEnvelope, SoapVersion::k11};
inline constexpr SoapOperation kGetClosedBatchTransactions = {&kReportsService,
                                                              kGetClosedBatchTransactionsOperation,
                                                              GetClosedBatchTransactionsAction,
                                                              kGetClosedBatchTransactionsRequest,
                                                              GetClosedBatchTransactionsEnvelope,
                                                              SoapVersion::k11};
inline constexpr SoapOperation kGetOpenAuths = {&kReportsService,     kGetOpenAuthsOperation, GetOpenAuthsAction,
                                                kGetOpenAuthsRequest, GetOpenAuthsEnvelope,   SoapVersion::k11};
inline constexpr SoapOperation kGetTransactionDetails = {&kReportsService,
                                                         kGetTransactionDetailsOperation,
                                                         GetTransactionDetailsAction,
                                                         kGetTransactionDetailsRequest,
                                                         GetTransactionDetailsEnvelope,
                                                         SoapVersion::k11};
// The only k12 record. The mark does not affect the typed path: SerializeSoapRequest does not read
// it and writes a SOAP 1.1 envelope for this operation too.
inline constexpr SoapOperation kSearchTransactions = {&kReportsService,           kSearchTransactionsOperation,
                                                      SearchTransactionsAction,   kSearchTransactionsRequest,
                                                      SearchTransactionsEnvelope, SoapVersion::k12};

// The operations by report, in the order of the "Report Request" group.
inline constexpr std::array<const SoapOperation*, 6> kReportOperations = {
    &kGetOpenBatch, &kGetBatchHistory,       &kGetClosedBatchTransactions,
    &kGetOpenAuths, &kGetTransactionDetails, &kSearchTransactions,
};

// The port type's operations, in its order.
inline constexpr std::array<const SoapOperation*, 6> kReportsPortOperations = {
    &kGetTransactionDetails,      &kGetOpenAuths,       &kGetOpenBatch, &kGetBatchHistory,
    &kGetClosedBatchTransactions, &kSearchTransactions,
};

// Their envelope templates and SOAP actions, in the same order.
inline constexpr std::array<std::string_view, kReportOperations.size()> ReportEnvelopes = [] {
  std::array<std::string_view, kReportOperations.size()> envelopes{};
  // Entry i comes from record i, so the order is set in one place. Index 2 is
  // GetClosedBatchTransactions here, while in kReportsPortOperations it is GetOpenBatch.
  for (std::size_t i = 0; i < envelopes.size(); ++i) envelopes[i] = kReportOperations[i]->envelope;
  return envelopes;
}();
inline constexpr std::array<std::string_view, kReportOperations.size()> ReportActions = [] {
  std::array<std::string_view, kReportOperations.size()> actions{};
  for (std::size_t i = 0; i < actions.size(); ++i) actions[i] = kReportOperations[i]->action;
  return actions;
}();

}  // namespace kavron::services
