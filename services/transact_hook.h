#pragma once

#include <string>
#include <string_view>

namespace kavron {
class Log;
}

namespace kavron::services {

// The transaction service's before-execute hook (see RewriteSoapRequest). The window
// binds it to TransHTT, passing its log and the "Show Request XML" box as it is at the
// moment of the call.
void TransHTTBeforeExecute(std::string_view method_name, std::string& request, Log& log, bool show_request_xml);

}  // namespace kavron::services
