#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sandbox/fault_plan.h"
#include "sandbox/gateway.h"
#include "sandbox/received_request.h"
#include "sandbox/sandbox_server.h"

namespace kavron::testing {

// The sandbox gateway in-process on 127.0.0.1 with free ports, serving from the
// constructor to the destructor. It records every request it receives.
class SandboxRunner {
 public:
  enum class Serve { kHttp, kHttps, kHttpAndHttps };

  // HTTPS uses tls, by default SharedTestCertificates().Server() (trust CaFile()).
  // idle_timeout: how long a kept-alive connection may wait for its next request before
  // the sandbox closes it (the program's default unless given).
  explicit SandboxRunner(Serve serve = Serve::kHttp);
  SandboxRunner(Serve serve, std::chrono::seconds idle_timeout);
  SandboxRunner(Serve serve, const sandbox::TlsFiles& tls,
                std::chrono::seconds idle_timeout = sandbox::ServerOptions{}.idle_timeout);
  // With options of its own (requests are recorded whatever options says).
  SandboxRunner(Serve serve, sandbox::ServerOptions options);

  // "http://127.0.0.1:<port>" and "https://127.0.0.1:<port>"; "" for a scheme not served.
  const std::string& HttpOrigin() const { return http_origin_; }
  const std::string& HttpsOrigin() const { return https_origin_; }
  // The origin followed by "/wswebservices/transact.asmx".
  std::string HttpTransactUrl() const;
  std::string HttpsTransactUrl() const;
  // The origin followed by "/wswebservices/reports.asmx".
  std::string HttpReportsUrl() const;
  std::string HttpsReportsUrl() const;
  // The ports, 0 for a scheme not served.
  int HttpPort() const { return http_port_; }
  int HttpsPort() const { return https_port_; }
  // The CA of the default certificates.
  static std::filesystem::path CaFile();

  // What arrived, oldest first: request line, headers (in order, empty ones too) and body
  // as they came.
  std::vector<sandbox::ReceivedRequest> Received() const { return server_.Received(); }
  // The latest request; throws std::logic_error when there is none.
  sandbox::ReceivedRequest LastReceived() const;
  void ClearReceived() { server_.ClearReceived(); }

  // The gateway's state of one site: open batch, open authorisations, batch history.
  sandbox::SiteState Site(std::int32_t site_id) const { return server_.State().Site(site_id); }
  // Spoils the next service reply as plan says (queued behind earlier plans).
  void InjectFault(sandbox::FaultPlan plan) { server_.Faults().Push(std::move(plan)); }

  sandbox::SandboxServer& Server() { return server_; }

 private:
  SandboxRunner(Serve serve, const sandbox::TlsFiles& tls, sandbox::ServerOptions options);

  sandbox::SandboxServer server_;
  std::string http_origin_;
  std::string https_origin_;
  int http_port_ = 0;
  int https_port_ = 0;
};

}  // namespace kavron::testing
