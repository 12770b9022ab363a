#pragma once

#include <string>
#include <string_view>

#include "app/logic/gateway_host.h"

namespace kavron {

// The raw path of one operation: sets HTTPReqResp1 to the settings' TransUrl with the
// UTF-8 charset header, appends an empty line to the log, with "Show Request XML" the
// masked envelope between "Start REQUEST XML" and "End   REQUEST XML" and an empty line,
// with "Log Result XML" "Start: " and the action, then posts the envelope and returns
// the whole reply body. Transport and HTTP failures throw kavron::Error.
std::string PostRawEnvelope(GatewayHost& host, const ConnectionSettings& settings, std::string_view envelope,
                            std::string_view action);

// The reply's way on: parsed when parse is set, then appended to the log as one line
// while "Log Result XML" is checked (read after the parse, which lets events run).
void HandReplyOn(GatewayHost& host, const std::string& reply, bool parse);

}  // namespace kavron
