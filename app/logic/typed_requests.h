#pragma once

#include <string_view>

#include "app/logic/connection_settings.h"
#include "services/transact_records.h"

namespace kavron {

// The typed path's PostXML record of a request document: client, site and price id
// converted to integers in this order (kavron::Error "'<text>' is not a valid integer
// value" on the first that is no whole number), the document converted for the path.
services::PostXML TypedPostXML(const ConnectionSettings& settings, std::string_view document);

// The typed path's CloseBatch record; the site id converted to an integer.
services::CloseBatch TypedCloseBatch(const ConnectionSettings& settings, std::string_view batch_number);

}  // namespace kavron
