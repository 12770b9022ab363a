/*
 * Sends transactions, batch closes and report requests to the gateway and hands each reply to the
 * reply parser or the report splitter. The request methods go through Call, which logs, picks the
 * typed or raw component and runs the post inside Posted, where a failure gains its call details.
 * A failure leaves by exception before a reply is parsed or logged. On the typed path the
 * before-execute hooks read the log and echo flag that Call stores just before invoking, so one
 * call must end before the next begins on the same object.
 */
#include "core/gateway_client.h"

#include <string>
#include <utility>

#include "build_constants.h"
#include "core/call_details.h"
#include "core/report_request.h"
#include "core/request_document.h"
#include "core/transact_calls.h"
#include "core/typed_fields.h"
#include "log/log.h"
#include "platform/error.h"
#include "services/report_operations.h"
#include "services/soap_reply.h"
#include "services/soap_rewrite.h"

namespace kavron {

namespace {

constexpr std::string_view kTyped = "typed (\"Use HTTPRIO\" checked)";
constexpr std::string_view kTypedBuiltIn = "typed (\"Use HTTPRIO\" checked), to the service's built-in address";
constexpr std::string_view kRaw = "raw (\"Use HTTPRIO\" clear), the SOAP envelope posted as text";

// What a failed transaction or batch close tells of the request, after the transport's
// own message; given_up: the operator gave the call up.
std::string DeliveryNote(Delivery delivery, bool given_up) {
  switch (delivery) {
    case Delivery::kMaybeReceived:
      return std::string(given_up ? kGivenUpMaybeReceivedNote : kMaybeReceivedNote);
    case Delivery::kNothingSent:
      return std::string(given_up ? kGivenUpNothingSentNote : kNothingSentNote);
    // Leads to the empty string, which Posted takes as no note to add.
    case Delivery::kUntold:
      break;
  }
  return {};
}

// Runs post, one call of operation to url; a failure travels on, of its own kind, with
// its message (for an operation of the transaction service followed by whether the
// gateway may have the request), and with the url and the path taken before the details
// it had (the system's reason).
std::string Posted(const services::SoapOperation& operation, const std::string& url, std::string_view path,
                   const std::function<std::string()>& post) {
  try {
    return post();
  } catch (const Error& error) {
    std::string details = CallDetails(operation.name, url, path);
    if (!error.Details().empty()) details += "\n" + error.Details();
    std::string message = error.what();
    // The catch is by base class, so the dynamic type is asked here; rethrowing a plain Error for
    // a CallGivenUp would hide from callers that the operator stopped the call.
    const bool given_up = dynamic_cast<const CallGivenUp*>(&error) != nullptr;
    const std::string note = DeliveryNote(error.RequestDelivery(), given_up);
    if (operation.service->id == services::ServiceId::kTransact && !note.empty()) message += "\r\n\r\n" + note;
    if (given_up) throw CallGivenUp(message, std::move(details), error.RequestDelivery());
    throw Error(message, std::move(details), error.RequestDelivery());
  }
}

// The reply's way on: parsed when parse is set, then appended to the log as one line
// while "Log Result XML" is checked at that moment (the parse lets events run).
void HandReplyOn(GatewayHost& host, const std::string& reply, bool parse) {
  if (parse) ParseReply(host, reply);
  if (host.LogResultXml()) host.log().Append(reply);
}

}  // namespace

void GatewayHost::AppendLog(std::string line) { log().Append(std::move(line)); }

GatewayClient::GatewayClient() {
  ForEachHttp([](HttpClient& http) { http.SetUserAgentProduct(std::string("kavron/") + build::kVersion); });
  for (services::SoapClient& component : typed_) {
    // The hooks keep this, so the object must stay at one address, which the deleted copy
    // operations see to. They dereference echo_log_, null until the first typed call stores a log.
    component.SetOnBeforeExecute([this](std::string_view method_name, std::string& request) {
      services::RewriteSoapRequest(method_name, request, *echo_log_, echo_requests_);
    });
  }
}

void GatewayClient::ForEachHttp(const std::function<void(HttpClient&)>& apply) {
  // A component left out of this walk would miss the CA bundles, timeouts, network wait and
  // redirects.
  for (services::SoapClient& component : typed_) apply(component.Http());
  apply(http_req_resp_.Http());
}

void GatewayClient::ApplyTransport(const TransportSettings& transport) {
  ForEachHttp([&transport](HttpClient& http) {
    http.SetExtraCaBundle(transport.ca_bundle);
    http.SetLoopbackCaBundle(transport.loopback_ca_bundle);
    http.SetConnectTimeout(transport.connect_timeout);
    http.SetReceiveTimeout(transport.receive_timeout);
    http.SetCallLimit(transport.call_limit);
    http.SetIdleReuseLimit(transport.idle_reuse_limit);
  });
}

void GatewayClient::SetNetworkWait(NetworkWait* wait) {
  ForEachHttp([wait](HttpClient& http) { http.SetNetworkWait(wait); });
}

void GatewayClient::RedirectConnections(const std::string& host_port, const std::string& to_host_port) {
  ForEachHttp([&](HttpClient& http) { http.RedirectConnections(host_port, to_host_port); });
}

std::string GatewayClient::Call(const services::SoapOperation& operation, std::span<const std::string> values,
                                const CallOptions& options, Log& log) {
  std::string envelope;
  // On the typed path the envelope serves the log alone; what is sent is built from the fields
  // below.
  if (!options.typed_path || options.log_envelope_on_typed_path) {
    envelope = services::FilledEnvelope(operation, values);
    log.Append("");
    if (options.show_request_xml) {
      log.Append("Start REQUEST XML");
      log.AppendRequest(envelope);
      log.Append("End   REQUEST XML");
      log.Append("");
    }
    if (options.log_result_xml) log.Append("Start: " + std::string(operation.action));
  }

  if (options.typed_path) {
    // Converted before the component is touched and outside Posted, so a value that fails to
    // convert sends nothing and its error carries none of the details Posted adds.
    const std::vector<services::SoapField> fields = TypedFieldsNamingTheField(operation, values);
    services::SoapClient& component = typed_.at(static_cast<std::size_t>(operation.service->id));
    component.SetURL(std::string(options.address.empty() ? operation.service->built_in_address : options.address));
    echo_log_ = &log;
    echo_requests_ = options.show_request_xml;
    return Posted(operation, component.URL(), options.address.empty() ? kTypedBuiltIn : kTyped,
                  [&] { return component.Invoke(operation, fields); });
  }
  http_req_resp_.SetURL(options.address);
  return Posted(operation, http_req_resp_.URL(), kRaw, [&] {
    std::string reply = http_req_resp_.Execute(envelope);
    services::ThrowIfSoapFault(reply);  // a fault is a failure on this path too, whatever its status
    return reply;
  });
}

std::string GatewayClient::ProcessTransaction(GatewayHost& host, const TransactionInputs& inputs) {
  // Raised before the post, and it stays raised when the call throws. The parser takes a count of
  // 1 as the first reply of a series: going from 0 to 1, this reply writes names into row 0 and
  // values into row 1; at 2 it adds a row instead.
  host.SetReplyCount(host.ReplyCount() + 1);
  const std::string document = BuildRequestDocument(inputs);
  const ConnectionSettings settings = host.Connection();
  std::string reply =
      Call(services::kPostXML, PostXMLValues(settings, document), TransactCallOptions(settings), host.log());
  // The raw path parses whatever show_reply says; the test uses the same snapshot the call's
  // options were made from.
  HandReplyOn(host, reply, inputs.show_reply || !settings.use_httprio);
  return reply;
}

void GatewayClient::RequestBatchClose(GatewayHost& host) {
  const ConnectionSettings settings = host.Connection();
  const std::string reply =
      Call(services::kCloseBatch, CloseBatchValues(settings, ""), TransactCallOptions(settings), host.log());
  HandReplyOn(host, reply, true);
}

std::string GatewayClient::RequestReport(ReportRunHost& host, Report selected, Report sent, const ReportInputs& inputs,
                                         const CallOptions& options) {
  // The operation comes from sent but the layout below from selected, since the two reports may
  // differ.
  const services::SoapOperation& operation = *services::kReportOperations.at(sent);
  const std::string reply = Call(operation, ReportValues(operation, inputs), options, host.log());
  host.SetTerminateEnabled(true);
  SplitReportRecords(host, reply, kReportLayouts.at(selected));
  host.SetTerminateEnabled(false);
  // Asked of the host anew, while Call's start line followed options: a setting changed in between
  // leaves a start line without an end line, or the reverse.
  if (host.LogResultXml()) {
    host.log().Append(reply);
    host.log().Append("End  : " + std::string(operation.action));
  }
  return reply;
}

}  // namespace kavron
