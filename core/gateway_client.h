#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/gateway_host.h"
#include "core/report_list.h"
#include "core/transaction_inputs.h"
#include "platform/http_client.h"
#include "services/http_req_resp.h"
#include "services/soap_client.h"
#include "services/soap_operation.h"

namespace kavron {

class Log;
class ReportRunHost;
struct ReportInputs;

// What the message of a failed transaction or batch close adds, after a blank line, when
// the transport failed after the request had begun to go out, and when before.
inline constexpr std::string_view kMaybeReceivedNote =
    "The request had gone out when the connection failed: the gateway may have received it. Look for it in Open "
    "Batch before you send it again.";
inline constexpr std::string_view kNothingSentNote =
    "The connection failed before the request went out: nothing was sent to the gateway.";
// The same for a call the operator gave up while it waited (CallGivenUp).
inline constexpr std::string_view kGivenUpMaybeReceivedNote =
    "The request had gone out when the call was given up: the gateway may have received it. Look for it in Open "
    "Batch before you send it again.";
inline constexpr std::string_view kGivenUpNothingSentNote =
    "The call was given up before the request went out: nothing was sent to the gateway.";

// What every component's HTTP connection is set up with: applied when it changes, not
// at every call.
struct TransportSettings {
  std::string ca_bundle;  // a PEM file of CA certificates trusted besides the system's; "" for none
  // While ca_bundle is empty, the sandbox's own CA, trusted besides the system's for the
  // loopback addresses only (HttpClient::SetLoopbackCaBundle); "" for none.
  std::string loopback_ca_bundle{};
  std::chrono::milliseconds connect_timeout = HttpClient::kDefaultConnectTimeout;
  std::chrono::seconds receive_timeout = HttpClient::kDefaultReceiveTimeout;
  std::chrono::seconds call_limit = HttpClient::kDefaultCallLimit;
  // A kept-alive connection idle this long is not used again (HttpClient::SetIdleReuseLimit).
  std::chrono::seconds idle_reuse_limit = HttpClient::kDefaultIdleReuseLimit;
};

// How one call goes out, as the settings said when the call began.
struct CallOptions {
  bool typed_path = false;        // "Use HTTPRIO": the typed path, else the raw path
  bool show_request_xml = false;  // "Show Request XML": requests echoed to the log, masked
  bool log_result_xml = false;    // "Log Result XML": the raw path's "Start: <action>" line
  // The raw path posts to it; on the typed path "" stands for the operation's built-in
  // address.
  std::string address;
  // The raw path's log lines before the post (below) are written on the typed path too,
  // ahead of its hook's echo: how report requests log.
  bool log_envelope_on_typed_path = false;
};

// The client's side of the gateway, for every front end: owns both services' typed
// components (TransHTT, ReportsHTT, their before-execute hooks bound to the rewrite that
// echoes to the call's log) and the raw path's HTTP component (HTTPReqResp1), and runs
// each operation on the path a call's options select. Components live as long as the
// object, so their connections stay alive between calls; every request they send says
// "User-Agent: kavron/<version> libcurl/<version>". Not for use from two threads.
class GatewayClient {
 public:
  GatewayClient();
  GatewayClient(const GatewayClient&) = delete;
  GatewayClient& operator=(const GatewayClient&) = delete;

  void ApplyTransport(const TransportSettings& transport);
  // What every component runs while a call waits for the network (HttpClient::
  // SetNetworkWait); nullptr for nothing. Not owned.
  void SetNetworkWait(NetworkWait* wait);
  // Connections of every component for "host:port" go to "to_host:to_port" instead
  // (HttpClient::RedirectConnections): how tests reach a sandbox on a port of its own
  // under the built-in addresses.
  void RedirectConnections(const std::string& host_port, const std::string& to_host_port);

  // One call of operation with values (one per field, in field order); returns the
  // reply text. Typed path: the fields converted (TypedFields, nothing sent when one
  // fails), the service's component pointed at the address, its hook echoing the
  // request before and after the rewrite with "Show Request XML"; the result element's
  // content comes back. Raw path: the filled envelope (FilledEnvelope); an empty line,
  // with "Show Request XML" the masked envelope between "Start REQUEST XML" and
  // "End   REQUEST XML" and an empty line, with "Log Result XML" "Start: " and the
  // action, go to log before the post (on the typed path too with
  // log_envelope_on_typed_path, before the fields are converted); the whole reply body
  // comes back. Transport and HTTP failures and SOAP faults (on the raw path a reply
  // envelope whose Body holds a Fault, whatever its status) throw kavron::Error with
  // their own message (a fault's text) and the URL, path and operation as its details
  // (CallDetails); for an operation of the transaction service a transport failure's
  // message goes on to say whether the gateway may have the request (kMaybeReceivedNote,
  // kNothingSentNote; for a call given up while it waited, which throws CallGivenUp,
  // kGivenUpMaybeReceivedNote, kGivenUpNothingSentNote).
  std::string Call(const services::SoapOperation& operation, std::span<const std::string> values,
                   const CallOptions& options, Log& log);

  // process_Transaction's work: raises ReplyCount, builds the request document, and
  // posts PostXML with the settings as they are now (TransactCallOptions). The reply is
  // parsed (on the typed path only with the show-reply flag), then appended to the log
  // while "Log Result XML" is checked. Errors travel on; nothing is parsed or logged
  // after one. Returns the reply text.
  std::string ProcessTransaction(GatewayHost& host, const TransactionInputs& inputs);

  // The request of a batch close: CloseBatch with the settings as they are now and an
  // empty batch number; the reply parsed, then logged while "Log Result XML" is
  // checked. Errors travel on.
  void RequestBatchClose(GatewayHost& host);

  // A report request's work once the window has read its inputs: calls the operation of
  // the report sent with the values of inputs (ReportValues) and options
  // (ReportCallOptions), then, with Terminate enabled, splits and lays out the reply by
  // the layout of the report selected. While "Log Result XML" is checked at that moment,
  // the whole reply and "End  : " with the action follow in the log. Returns the reply
  // text. Errors travel on; the window's finishing steps are its own.
  std::string RequestReport(ReportRunHost& host, Report selected, Report sent, const ReportInputs& inputs,
                            const CallOptions& options);

 private:
  // apply on the HTTP client of every component.
  void ForEachHttp(const std::function<void(HttpClient&)>& apply);

  std::array<services::SoapClient, 2> typed_;  // by services::ServiceId
  services::HttpReqResp http_req_resp_;
  // The call in progress, as the hooks see it.
  Log* echo_log_ = nullptr;
  bool echo_requests_ = false;
};

}  // namespace kavron
