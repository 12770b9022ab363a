/*
 * Builds the reports service's request envelopes at compile time, as constants that need only
 * their placeholders replaced. Each is joined from five pieces: the SOAP frame's start, the
 * operation's opening tag up to the namespace, the namespace, the fields with the closing tag, and
 * the frame's end. The placeholder constants and the field texts spell the same markers
 * separately, so the two must be changed together.
 */
#pragma once

#include <string_view>

#include "services/envelope_frame.h"
#include "services/reports_contract.h"
#include "services/static_join.h"

// The raw path's envelope templates of the reports service: one line each, no white
// space between elements, every field holding its placeholder. GetOpenBatch to
// GetTransactionDetails are SOAP 1.1 envelopes, SearchTransactions a SOAP 1.2 one.
// Callers fill the placeholders by plain text replacement (every occurrence,
// case-sensitive).
namespace kavron::services {

// The placeholders, each the whole text of its field element.
inline constexpr std::string_view kUserPlaceholder = "|USER";
// No placeholder may be the beginning of another, as the replacement is plain text: a new
// "|SITEID" would be damaged when "|SITE" is filled in.
inline constexpr std::string_view kPassPlaceholder = "|PASS";
inline constexpr std::string_view kReportSitePlaceholder = "|SITE";
inline constexpr std::string_view kStartDatePlaceholder = "|STARTDATE";
inline constexpr std::string_view kEndDatePlaceholder = "|ENDDATE";
inline constexpr std::string_view kBatchIdPlaceholder = "|BATCHID";
inline constexpr std::string_view kGatewayIdPlaceholder = "|GATEWAYID";
inline constexpr std::string_view kMaxRecordsPlaceholder = "|MAXREC";
// Stands in RecordCountOnly, while "|MAXREC" stands in MaxRecords; only the search uses these two.
inline constexpr std::string_view kRecordCountPlaceholder = "|RECCOUNT";
inline constexpr std::string_view kSearchXmlPlaceholder = "|SEARCHXMLDATA";

namespace reports_detail {
// The start piece stops inside the open quote of xmlns and the fields piece begins with the
// closing quote, so the namespace fits between them with nothing added.
inline constexpr std::string_view kOpenBatchStart = "<GetOpenBatch xmlns=\"";
inline constexpr std::string_view kOpenBatchFields =
    "\"><UserName>|USER</UserName><Password>|PASS</Password><SiteID>|SITE</SiteID></GetOpenBatch>";
inline constexpr std::string_view kBatchHistoryStart = "<GetBatchHistory xmlns=\"";
// The fields keep the order in which the service's contract lists them; the dates come after the
// site.
inline constexpr std::string_view kBatchHistoryFields =
    "\"><UserName>|USER</UserName><Password>|PASS</Password><SiteID>|SITE</SiteID>"
    "<StartDate>|STARTDATE</StartDate><EndDate>|ENDDATE</EndDate></GetBatchHistory>";
inline constexpr std::string_view kClosedBatchStart = "<GetClosedBatchTransactions xmlns=\"";
inline constexpr std::string_view kClosedBatchFields =
    "\"><UserName>|USER</UserName><Password>|PASS</Password><SiteID>|SITE</SiteID>"
    "<BatchID>|BATCHID</BatchID></GetClosedBatchTransactions>";
inline constexpr std::string_view kOpenAuthsStart = "<GetOpenAuths xmlns=\"";
inline constexpr std::string_view kOpenAuthsFields =
    "\"><UserName>|USER</UserName><Password>|PASS</Password><SiteID>|SITE</SiteID>"
    "<StartDate>|STARTDATE</StartDate><EndDate>|ENDDATE</EndDate></GetOpenAuths>";
inline constexpr std::string_view kTransactionDetailsStart = "<GetTransactionDetails xmlns=\"";
// This operation spells the element "Username", where the others have "UserName". XML names are
// case-sensitive, so the difference must stay. It also takes no site.
inline constexpr std::string_view kTransactionDetailsFields =
    "\"><Username>|USER</Username><Password>|PASS</Password><GatewayID>|GATEWAYID</GatewayID>"
    "</GetTransactionDetails>";
inline constexpr std::string_view kSearchStart = "<SearchTransactions xmlns=\"";
// The search names no site in a field of its own. Its criteria travel as a document inside
// SearchXML, so that value has to be escaped before it is filled in.
inline constexpr std::string_view kSearchFields =
    "\"><UserName>|USER</UserName><Password>|PASS</Password><RecordCountOnly>|RECCOUNT</RecordCountOnly>"
    "<MaxRecords>|MAXREC</MaxRecords><StartDate>|STARTDATE</StartDate><EndDate>|ENDDATE</EndDate>"
    "<SearchXML>|SEARCHXMLDATA</SearchXML></SearchTransactions>";
}  // namespace reports_detail

// The result reads: envelope start, GetOpenBatch with its namespace, three fields, closing tags.
// The order of the arguments is the order of the text.
inline constexpr std::string_view GetOpenBatchEnvelope =
    Join<kSoap11EnvelopeStart, reports_detail::kOpenBatchStart, kReportsNamespace, reports_detail::kOpenBatchFields,
         kSoap11EnvelopeEnd>;
inline constexpr std::string_view GetBatchHistoryEnvelope =
    Join<kSoap11EnvelopeStart, reports_detail::kBatchHistoryStart, kReportsNamespace,
         reports_detail::kBatchHistoryFields, kSoap11EnvelopeEnd>;
inline constexpr std::string_view GetClosedBatchTransactionsEnvelope =
    Join<kSoap11EnvelopeStart, reports_detail::kClosedBatchStart, kReportsNamespace, reports_detail::kClosedBatchFields,
         kSoap11EnvelopeEnd>;
inline constexpr std::string_view GetOpenAuthsEnvelope =
    Join<kSoap11EnvelopeStart, reports_detail::kOpenAuthsStart, kReportsNamespace, reports_detail::kOpenAuthsFields,
         kSoap11EnvelopeEnd>;
inline constexpr std::string_view GetTransactionDetailsEnvelope =
    Join<kSoap11EnvelopeStart, reports_detail::kTransactionDetailsStart, kReportsNamespace,
         reports_detail::kTransactionDetailsFields, kSoap11EnvelopeEnd>;
// Start and end must come from the same SOAP version, because the end piece closes the prefix that
// the start piece opened, here "soap12".
inline constexpr std::string_view SearchTransactionsEnvelope =
    Join<kSoap12EnvelopeStart, reports_detail::kSearchStart, kReportsNamespace, reports_detail::kSearchFields,
         kSoap12EnvelopeEnd>;

}  // namespace kavron::services
