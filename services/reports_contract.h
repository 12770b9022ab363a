#pragma once

#include <string_view>

#include "build_constants.h"
#include "services/static_join.h"

// The contract of the gateway's reports web service: six read-only queries, each
// answering with one text that carries a report document.
namespace kavron::services {

inline constexpr std::string_view kReportsPortType = "reportsSoap";
inline constexpr std::string_view kReportsServiceName = "reports";
inline constexpr std::string_view kReportsPortName = "reportsSoap";
inline constexpr std::string_view kReportsEndpointPath = "/wswebservices/reports.asmx";

namespace reports_detail {
inline constexpr std::string_view kScheme = "http://";
inline constexpr std::string_view kHost = build::kNamespaceHost;
inline constexpr std::string_view kPath = "/TransGateway/Reports";
inline constexpr std::string_view kSlash = "/";
inline constexpr std::string_view kResponse = "Response";
inline constexpr std::string_view kResult = "Result";
inline constexpr std::string_view kMainHttpsOrigin = build::kMainHttpsOrigin;
}  // namespace reports_detail

// "http://" + the namespace host build constant + "/TransGateway/Reports".
inline constexpr std::string_view kReportsNamespace =
    Join<reports_detail::kScheme, reports_detail::kHost, reports_detail::kPath>;

// The operations, in the order of the port type.
inline constexpr std::string_view kGetTransactionDetailsOperation = "GetTransactionDetails";
inline constexpr std::string_view kGetOpenAuthsOperation = "GetOpenAuths";
inline constexpr std::string_view kGetOpenBatchOperation = "GetOpenBatch";
inline constexpr std::string_view kGetBatchHistoryOperation = "GetBatchHistory";
inline constexpr std::string_view kGetClosedBatchTransactionsOperation = "GetClosedBatchTransactions";
inline constexpr std::string_view kSearchTransactionsOperation = "SearchTransactions";

// The request records' element names. GetTransactionDetails spells its user name
// "Username"; every other operation "UserName".
inline constexpr std::string_view kUserNameField = "UserName";
inline constexpr std::string_view kUsernameField = "Username";
inline constexpr std::string_view kPasswordField = "Password";
inline constexpr std::string_view kSiteIDField = "SiteID";
inline constexpr std::string_view kStartDateField = "StartDate";
inline constexpr std::string_view kEndDateField = "EndDate";
inline constexpr std::string_view kBatchIDField = "BatchID";
inline constexpr std::string_view kGatewayIDField = "GatewayID";
inline constexpr std::string_view kRecordCountOnlyField = "RecordCountOnly";
inline constexpr std::string_view kMaxRecordsField = "MaxRecords";
inline constexpr std::string_view kSearchXMLField = "SearchXML";

// The reply elements: operation + "Response" holds operation + "Result", whose content
// is the report document.
inline constexpr std::string_view kGetTransactionDetailsResponse =
    Join<kGetTransactionDetailsOperation, reports_detail::kResponse>;
inline constexpr std::string_view kGetOpenAuthsResponse = Join<kGetOpenAuthsOperation, reports_detail::kResponse>;
inline constexpr std::string_view kGetOpenBatchResponse = Join<kGetOpenBatchOperation, reports_detail::kResponse>;
inline constexpr std::string_view kGetBatchHistoryResponse = Join<kGetBatchHistoryOperation, reports_detail::kResponse>;
inline constexpr std::string_view kGetClosedBatchTransactionsResponse =
    Join<kGetClosedBatchTransactionsOperation, reports_detail::kResponse>;
inline constexpr std::string_view kSearchTransactionsResponse =
    Join<kSearchTransactionsOperation, reports_detail::kResponse>;

inline constexpr std::string_view kGetTransactionDetailsResult =
    Join<kGetTransactionDetailsOperation, reports_detail::kResult>;
inline constexpr std::string_view kGetOpenAuthsResult = Join<kGetOpenAuthsOperation, reports_detail::kResult>;
inline constexpr std::string_view kGetOpenBatchResult = Join<kGetOpenBatchOperation, reports_detail::kResult>;
inline constexpr std::string_view kGetBatchHistoryResult = Join<kGetBatchHistoryOperation, reports_detail::kResult>;
inline constexpr std::string_view kGetClosedBatchTransactionsResult =
    Join<kGetClosedBatchTransactionsOperation, reports_detail::kResult>;
inline constexpr std::string_view kSearchTransactionsResult =
    Join<kSearchTransactionsOperation, reports_detail::kResult>;

// SOAP actions: namespace URI + "/" + operation name. On the raw path they only label
// log lines; the typed path sends them quoted in the SOAPAction header.
inline constexpr std::string_view GetTransactionDetailsAction =
    Join<kReportsNamespace, reports_detail::kSlash, kGetTransactionDetailsOperation>;
inline constexpr std::string_view GetOpenAuthsAction =
    Join<kReportsNamespace, reports_detail::kSlash, kGetOpenAuthsOperation>;
inline constexpr std::string_view GetOpenBatchAction =
    Join<kReportsNamespace, reports_detail::kSlash, kGetOpenBatchOperation>;
inline constexpr std::string_view GetBatchHistoryAction =
    Join<kReportsNamespace, reports_detail::kSlash, kGetBatchHistoryOperation>;
inline constexpr std::string_view GetClosedBatchTransactionsAction =
    Join<kReportsNamespace, reports_detail::kSlash, kGetClosedBatchTransactionsOperation>;
inline constexpr std::string_view SearchTransactionsAction =
    Join<kReportsNamespace, reports_detail::kSlash, kSearchTransactionsOperation>;

// The typed path's built-in address: the gateway's main HTTPS origin (a build constant,
// by default the sandbox on loopback) + the endpoint path.
inline constexpr std::string_view kReportsBuiltInAddress = Join<reports_detail::kMainHttpsOrigin, kReportsEndpointPath>;

}  // namespace kavron::services
