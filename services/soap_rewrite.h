#pragma once

#include <string>
#include <string_view>

namespace kavron {
class Log;
}

namespace kavron::services {

// The before-execute rewrite that both bindings' hooks apply to the serialised request:
// with show_request_xml, the text is echoed to the log ("Start REQUEST XML", the method
// name, the masked text, "End   REQUEST XML", ""); then, every occurrence and
// case-sensitive, in this order: ":NS1" -> "", "NS1:" -> "", "SOAP-ENV:" -> "SOAP:",
// "SOAP-ENV" -> "SOAP"; with show_request_xml, the changed text is echoed the same way
// between "Start MODIFIED REQUEST XML" and "End   MODIFIED REQUEST XML". The rewrite
// works on the whole text, values included.
void RewriteSoapRequest(std::string_view method_name, std::string& request, Log& log, bool show_request_xml);

}  // namespace kavron::services
