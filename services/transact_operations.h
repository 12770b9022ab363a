#pragma once

#include <array>

#include "services/soap_operation.h"
#include "services/transact_contract.h"
#include "services/transact_envelopes.h"

// The operations of the transaction service that the client calls, one record each.
// PostHTTP is part of the port type but never called.
namespace kavron::services {

inline constexpr SoapService kTransactService = {ServiceId::kTransact, kTransactNamespace, kTransactBuiltInAddress};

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

inline constexpr SoapOperation kPostXML = {&kTransactService, kPostXMLOperation, PostXMLAction,
                                           kPostXMLFields,    PostXMLEnvelope,   SoapVersion::k12};

inline constexpr std::array<SoapOperationField, 4> kCloseBatchFields = {{
    {"UserName", FieldType::kText, kClientIdPlaceholder},
    {"Password", FieldType::kText, kPasswordPlaceholder},
    {"SiteID", FieldType::kInt32, kSitePlaceholder},
    {"BatchNumber", FieldType::kText, kBatchNumberPlaceholder},
}};

inline constexpr SoapOperation kCloseBatch = {&kTransactService, kCloseBatchOperation, CloseBatchAction,
                                              kCloseBatchFields, CloseBatchEnvelope,   SoapVersion::k12};

}  // namespace kavron::services
