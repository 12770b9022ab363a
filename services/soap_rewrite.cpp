/*
 * Strips the operation's namespace prefix and shortens the envelope's prefix in a serialised
 * request, logging the text before and after on demand.
 */
#include "services/soap_rewrite.h"

#include "log/log.h"
#include "platform/text.h"

namespace kavron::services {

namespace {

void Echo(Log& log, std::string_view start, std::string_view method_name, std::string_view request,
          std::string_view end) {
  log.Append(std::string(start));
  log.Append(std::string(method_name));
  log.AppendRequest(request);
  log.Append(std::string(end));
  log.Append(std::string());
}

}  // namespace

void RewriteSoapRequest(std::string_view method_name, std::string& request, Log& log, bool show_request_xml) {
  if (show_request_xml) Echo(log, "Start REQUEST XML", method_name, request, "End   REQUEST XML");
  // Turns xmlns:NS1="uri" into xmlns="uri", a default namespace, so the fields, unqualified until
  // now, fall into the service's namespace along with the operation.
  std::string changed = text::ReplaceAll(request, ":NS1", "");
  changed = text::ReplaceAll(changed, "NS1:", "");
  changed = text::ReplaceAll(changed, "SOAP-ENV:", "SOAP:");
  // Catches the prefix where no colon follows it, as in the declaration xmlns:SOAP-ENV="...".
  request = text::ReplaceAll(changed, "SOAP-ENV", "SOAP");
  if (show_request_xml) {
    Echo(log, "Start MODIFIED REQUEST XML", method_name, request, "End   MODIFIED REQUEST XML");
  }
}

}  // namespace kavron::services
