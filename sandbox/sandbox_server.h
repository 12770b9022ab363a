#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sandbox/fault_plan.h"
#include "sandbox/gateway.h"
#include "sandbox/http_server.h"
#include "sandbox/listen_address.h"
#include "sandbox/received_request.h"
#include "sandbox/reports_service.h"
#include "sandbox/transact_service.h"
#include "services/operation_rows.h"

// The sandbox gateway as an HTTP and HTTPS server: any number of listeners sharing one
// gateway state, one fault queue and one record of requests.
//
// Paths: POST /wswebservices/transact.asmx (the transaction service) and POST
// /wswebservices/reports.asmx (the reports service), each also GET PATH?WSDL (its WSDL
// description; any other method: 405 with "Allow: POST"); POST /sandbox/faults (queue a
// fault plan, form fields as ParseFaultPlan takes them; 204, or 400 with the reason as
// text/plain); DELETE /sandbox/faults (drop the queued plans). Anything else: 404.
namespace kavron::sandbox {

struct TlsFiles {
  std::filesystem::path certificate;  // PEM, the server's certificate (and its chain)
  std::filesystem::path private_key;  // PEM
};

struct Listener {
  std::string scheme;  // "http" or "https"
  std::string host;    // as asked for: "127.0.0.1", "localhost", "::1"
  int port = 0;        // the bound port, also when 0 was asked for

  std::string Origin() const { return sandbox::Origin(scheme, host, port); }
};

struct ServerOptions {
  bool record_requests = false;  // keep every request received (tests read them)
  // How long a kept-alive connection may wait for its next request; then the server
  // closes it (over TLS a close_notify, then FIN). At least a second.
  std::chrono::seconds idle_timeout{5};
  // How long a request may take to arrive whole (HttpServerOptions::request_deadline).
  std::chrono::milliseconds request_deadline{10'000};
  GatewayLimits limits = {};
};

class SandboxServer {
 public:
  explicit SandboxServer(ServerOptions options = {});
  ~SandboxServer();  // stops
  SandboxServer(const SandboxServer&) = delete;
  SandboxServer& operator=(const SandboxServer&) = delete;

  // Bind a listener now (connections queue from here on) and serve it from Start.
  // Throws kavron::Error when the address is not loopback (CheckedListenAddress), cannot
  // be bound, or the TLS files not used.
  Listener ListenHttp(const ListenAddress& address);
  Listener ListenHttps(const ListenAddress& address, const TlsFiles& files);

  // Serves every bound listener. Returns at once. Listeners are bound before it.
  void Start();
  // Stops accepting, ends idle kept-alive connections and those whose request is still
  // coming, lets the requests in progress finish (a delayed answer goes out at once),
  // joins the threads. Once stopped, the server stays stopped; stopping again does nothing.
  void Stop();

  std::vector<Listener> Listeners() const;
  Gateway& State() { return gateway_; }
  const Gateway& State() const { return gateway_; }
  FaultQueue& Faults() { return faults_; }

  // The requests received since the start or the last ClearReceived, oldest first; only
  // with record_requests. Request line, headers (in order, empty ones too) and body as
  // received.
  std::vector<ReceivedRequest> Received() const;
  void ClearReceived();

 private:
  Listener Listen(const std::string& scheme, const ListenAddress& wanted, std::shared_ptr<const TlsContext> tls);
  HttpReply Answer(const HttpRequest& request);
  HttpReply Serve(const HttpRequest& request, const services::SoapService& service);
  void Record(const HttpRequest& request);

  ServerOptions options_;
  Gateway gateway_{options_.limits};
  TransactService transact_{gateway_};
  ReportsService reports_{gateway_};
  FaultQueue faults_;
  std::vector<Listener> listeners_;

  mutable std::mutex received_mutex_;
  std::vector<ReceivedRequest> received_;

  HttpServer http_;  // last: it stops before what its handler uses goes
};

}  // namespace kavron::sandbox
