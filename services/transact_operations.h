/*
 * Describes the transaction service as constant tables: a service row, and for each operation a
 * field list and a row that points back to the service. A field row ties an element name to its
 * value type and to the placeholder standing for it in the envelope template, so a field changed
 * here must change in transact_envelopes.h too.
 */
#pragma once

#include <array>

#include "services/operation_rows.h"
#include "services/transact_contract.h"
#include "services/transact_envelopes.h"

// The operations of the transaction service, one row each, and its port type.
namespace kavron::services {

inline constexpr SoapService kTransactService = {
    ServiceId::kTransact, kTransactNamespace, kTransactBuiltInAddress, kTransactPortType,
    kTransactServiceName, kTransactPortName,  kTransactEndpointPath,
};

// Part of the port type; the client never calls it, so it has no envelope template.
inline constexpr std::array<SoapOperationField, 1> kPostHTTPFields = {{{"postdata", FieldType::kText, ""}}};

// The one row on SOAP 1.1, and the one that names its result type; the others leave that to its
// default.
inline constexpr SoapOperation kPostHTTP = {&kTransactService, kPostHTTPOperation, PostHTTPAction, kPostHTTPFields, "",
                                            SoapVersion::k11,  ResultType::kText};

inline constexpr std::array<SoapOperationField, 8> kPostXMLFields = {{
    {"clientid", FieldType::kInt32, kClientIdPlaceholder},
    {"siteid", FieldType::kInt32, kSitePlaceholder},
    {"priceid", FieldType::kInt32, kPricePlaceholder},
    {"password", FieldType::kText, kPasswordPlaceholder},
    {"ver", FieldType::kText, kVerPlaceholder},
    {"product", FieldType::kText, kProductPlaceholder},
    {"key", FieldType::kText, kKeyPlaceholder},
    {"XMLData", FieldType::kDocument, kRequestXmlPlaceholder},
}};

// PostXMLEnvelope is built from the SOAP 1.2 frame, so the version here has to stay k12.
inline constexpr SoapOperation kPostXML = {&kTransactService, kPostXMLOperation, PostXMLAction,
                                           kPostXMLFields,    PostXMLEnvelope,   SoapVersion::k12};

// Shares placeholders with PostXML under other element names: |CLIENTID fills UserName as text
// here, but clientid as an integer there.
inline constexpr std::array<SoapOperationField, 4> kCloseBatchFields = {{
    {"UserName", FieldType::kText, kClientIdPlaceholder},
    {"Password", FieldType::kText, kPasswordPlaceholder},
    {"SiteID", FieldType::kInt32, kSitePlaceholder},
    {"BatchNumber", FieldType::kText, kBatchNumberPlaceholder},
}};

inline constexpr SoapOperation kCloseBatch = {&kTransactService, kCloseBatchOperation, CloseBatchAction,
                                              kCloseBatchFields, CloseBatchEnvelope,   SoapVersion::k12};

// The port type's operations, in its order.
inline constexpr std::array<const SoapOperation*, 3> kTransactOperations = {&kPostHTTP, &kPostXML, &kCloseBatch};

}  // namespace kavron::services
