/*
 * Starts an in-process sandbox server on loopback and reports what it received. The public
 * constructors all end in the private one, which settles the options, opens a listener for each
 * chosen scheme and starts the server last. The URL methods join an origin noted there with a
 * service path, so for a scheme not served they return the bare path.
 */
#include "tests/support/network/sandbox_runner.h"

#include <stdexcept>

#include "services/reports_contract.h"
#include "services/transact_contract.h"
#include "tests/support/network/test_certificates.h"

namespace kavron::testing {

SandboxRunner::SandboxRunner(Serve serve) : SandboxRunner(serve, SharedTestCertificates().Server()) {}

SandboxRunner::SandboxRunner(Serve serve, std::chrono::seconds idle_timeout)
    : SandboxRunner(serve, SharedTestCertificates().Server(), idle_timeout) {}

SandboxRunner::SandboxRunner(Serve serve, const sandbox::TlsFiles& tls, std::chrono::seconds idle_timeout)
    : SandboxRunner(serve, tls, sandbox::ServerOptions{.record_requests = true, .idle_timeout = idle_timeout}) {}

SandboxRunner::SandboxRunner(Serve serve, sandbox::ServerOptions options)
    : SandboxRunner(serve, SharedTestCertificates().Server(), options) {}

SandboxRunner::SandboxRunner(Serve serve, const sandbox::TlsFiles& tls, sandbox::ServerOptions options)
    : server_([&options] {
        // Set before server_ is built from the options, since LastReceived depends on recording;
        // options is a copy, so the caller's own stays as it was.
        options.record_requests = true;
        return options;
      }()) {
  // Port 0 has the system choose a free port; the listener tells which one it got.
  const sandbox::ListenAddress loopback{"127.0.0.1", 0};
  // Each scheme is skipped only for the other's exclusive value, so kHttpAndHttps passes both
  // tests.
  if (serve != Serve::kHttps) {
    const sandbox::Listener listener = server_.ListenHttp(loopback);
    http_origin_ = listener.Origin();
    http_port_ = listener.port;
  }
  if (serve != Serve::kHttp) {
    const sandbox::Listener listener = server_.ListenHttps(loopback, tls);
    https_origin_ = listener.Origin();
    https_port_ = listener.port;
  }
  server_.Start();
}

std::string SandboxRunner::HttpTransactUrl() const {
  return http_origin_ + std::string(services::kTransactEndpointPath);
}

std::string SandboxRunner::HttpsTransactUrl() const {
  return https_origin_ + std::string(services::kTransactEndpointPath);
}

std::string SandboxRunner::HttpReportsUrl() const { return http_origin_ + std::string(services::kReportsEndpointPath); }

std::string SandboxRunner::HttpsReportsUrl() const {
  return https_origin_ + std::string(services::kReportsEndpointPath);
}

std::filesystem::path SandboxRunner::CaFile() { return SharedTestCertificates().CaFile(); }

sandbox::ReceivedRequest SandboxRunner::LastReceived() const {
  std::vector<sandbox::ReceivedRequest> received = server_.Received();
  // Calling back() on an empty vector is undefined, hence the check.
  if (received.empty()) throw std::logic_error("The sandbox has received no request");
  return std::move(received.back());
}

}  // namespace kavron::testing
