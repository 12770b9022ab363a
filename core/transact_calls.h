#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/connection_settings.h"
#include "core/gateway_client.h"
#include "services/transact_operations.h"

// The transaction service's calls as the front ends make them from the connection
// settings: the values of each operation's fields, and how the call goes out.
namespace kavron {

// PostXML's values in field order: client, site and price id, password, version,
// product, key (the settings' texts), then the request document.
std::array<std::string, services::kPostXMLFields.size()> PostXMLValues(const ConnectionSettings& settings,
                                                                       std::string_view document);

// CloseBatch's values in field order: client id (UserName), password, site id, batch
// number.
std::array<std::string, services::kCloseBatchFields.size()> CloseBatchValues(const ConnectionSettings& settings,
                                                                             std::string_view batch_number);

// The path "Use HTTPRIO" selects; the typed path goes to the service's built-in
// address ("Trans URL SSL" is not used on it), the raw path to TransUrl.
CallOptions TransactCallOptions(const ConnectionSettings& settings);

}  // namespace kavron
