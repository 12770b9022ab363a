#pragma once

#include <string_view>

#include "build_constants.h"
#include "services/static_join.h"

// The contract of the gateway's transaction web service.
namespace kavron::services {

inline constexpr std::string_view kTransactPortType = "transactSoap";
inline constexpr std::string_view kTransactServiceName = "transact";
inline constexpr std::string_view kTransactPortName = "transactSoap";
inline constexpr std::string_view kTransactEndpointPath = "/wswebservices/transact.asmx";

namespace transact_detail {
inline constexpr std::string_view kScheme = "http://";
inline constexpr std::string_view kHost = build::kNamespaceHost;
inline constexpr std::string_view kPath = "/TransGateway/Transact";
inline constexpr std::string_view kSlash = "/";
inline constexpr std::string_view kPostHTTP = "PostHTTP";
inline constexpr std::string_view kPostXML = "PostXML";
inline constexpr std::string_view kCloseBatch = "CloseBatch";
inline constexpr std::string_view kMainHttpsOrigin = build::kMainHttpsOrigin;
}  // namespace transact_detail

// "http://" + the namespace host build constant + "/TransGateway/Transact".
inline constexpr std::string_view kTransactNamespace =
    Join<transact_detail::kScheme, transact_detail::kHost, transact_detail::kPath>;

// The operations, in the order of the port type. PostHTTP is never called.
inline constexpr std::string_view kPostHTTPOperation = transact_detail::kPostHTTP;
inline constexpr std::string_view kPostXMLOperation = transact_detail::kPostXML;
inline constexpr std::string_view kCloseBatchOperation = transact_detail::kCloseBatch;

// SOAP actions: namespace URI + "/" + operation name. On the raw path they only label
// log lines; the typed path sends them quoted in the SOAPAction header.
inline constexpr std::string_view PostHTTPAction =
    Join<kTransactNamespace, transact_detail::kSlash, transact_detail::kPostHTTP>;
inline constexpr std::string_view PostXMLAction =
    Join<kTransactNamespace, transact_detail::kSlash, transact_detail::kPostXML>;
inline constexpr std::string_view CloseBatchAction =
    Join<kTransactNamespace, transact_detail::kSlash, transact_detail::kCloseBatch>;

// The typed path's built-in address: the gateway's main HTTPS origin (a build constant,
// by default the sandbox on loopback) + the endpoint path.
inline constexpr std::string_view kTransactBuiltInAddress =
    Join<transact_detail::kMainHttpsOrigin, kTransactEndpointPath>;

}  // namespace kavron::services
