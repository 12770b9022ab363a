#pragma once

#include <string_view>

#include "services/envelope_frame.h"
#include "services/static_join.h"
#include "services/transact_contract.h"

// The raw path's SOAP 1.2 envelope templates: one line each, no white space between
// elements, every field holding its placeholder. Callers fill the placeholders by
// plain text replacement (every occurrence, case-sensitive).
namespace kavron::services {

// The placeholders, each the whole text of its field element.
inline constexpr std::string_view kClientIdPlaceholder = "|CLIENTID";
inline constexpr std::string_view kSitePlaceholder = "|SITE";
inline constexpr std::string_view kPricePlaceholder = "|PRICE";
inline constexpr std::string_view kPasswordPlaceholder = "|PASSWORD";
inline constexpr std::string_view kVerPlaceholder = "|VER";
inline constexpr std::string_view kProductPlaceholder = "|PRODUCT";
inline constexpr std::string_view kKeyPlaceholder = "|KEY";
inline constexpr std::string_view kRequestXmlPlaceholder = "|REQUESTXML";
inline constexpr std::string_view kBatchNumberPlaceholder = "|BATCHNUMBER";

namespace transact_detail {
inline constexpr std::string_view kPostXMLStart = "<PostXML xmlns=\"";
inline constexpr std::string_view kCloseBatchStart = "<CloseBatch xmlns=\"";
inline constexpr std::string_view kPostXMLFields =
    "\"><clientid>|CLIENTID</clientid><siteid>|SITE</siteid><priceid>|PRICE</priceid>"
    "<password>|PASSWORD</password><ver>|VER</ver><product>|PRODUCT</product><key>|KEY</key>"
    "<XMLData>|REQUESTXML</XMLData></PostXML>";
inline constexpr std::string_view kCloseBatchFields =
    "\"><UserName>|CLIENTID</UserName><Password>|PASSWORD</Password><SiteID>|SITE</SiteID>"
    "<BatchNumber>|BATCHNUMBER</BatchNumber></CloseBatch>";
}  // namespace transact_detail

inline constexpr std::string_view PostXMLEnvelope =
    Join<kSoap12EnvelopeStart, transact_detail::kPostXMLStart, kTransactNamespace, transact_detail::kPostXMLFields,
         kSoap12EnvelopeEnd>;

inline constexpr std::string_view CloseBatchEnvelope =
    Join<kSoap12EnvelopeStart, transact_detail::kCloseBatchStart, kTransactNamespace,
         transact_detail::kCloseBatchFields, kSoap12EnvelopeEnd>;

}  // namespace kavron::services
