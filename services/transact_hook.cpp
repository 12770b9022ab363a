/*
 * Forwards the transaction service's outgoing request to RewriteSoapRequest, which gets the string
 * by mutable reference.
 */
#include "services/transact_hook.h"

#include "services/soap_rewrite.h"

namespace kavron::services {

void TransHTTBeforeExecute(std::string_view method_name, std::string& request, Log& log, bool show_request_xml) {
  RewriteSoapRequest(method_name, request, log, show_request_xml);
}

}  // namespace kavron::services
