/*
 * Runs an HTTPS server on its own thread that replies to POSTs from a queue filled through Push.
 * The constructor returns only once the server is running, so a test can use Url at once.
 */
#include "tests/support/network/canned_gateway.h"

#include <httplib.h>

#include <stdexcept>

#include "tests/support/network/test_certificates.h"

namespace kavron::testing {

CannedGateway::CannedGateway() {
  const sandbox::TlsFiles tls = SharedTestCertificates().Server();
  server_ = std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.private_key.c_str());
  if (!server_->is_valid()) throw std::runtime_error("the canned gateway cannot use the test certificate");
  server_->set_tcp_nodelay(true);
  server_->Post(".*", [this](const httplib::Request&, httplib::Response& res) {
    // Handlers run on the server's threads while a test may call Push, so both take the mutex.
    const std::lock_guard lock(mutex_);
    if (bodies_.empty()) {
      res.status = 404;
      return;
    }
    res.set_content(bodies_.front(), "text/xml; charset=utf-8");
    bodies_.erase(bodies_.begin());
  });
  // Bound before the thread starts, so port_ is set before anyone can ask for it.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the canned gateway cannot listen");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

CannedGateway::~CannedGateway() {
  // Ends listen_after_bind, without which the join would wait forever.
  server_->stop();
  thread_.join();
}

void CannedGateway::Push(std::string body) {
  const std::lock_guard lock(mutex_);
  bodies_.push_back(std::move(body));
}

std::string CannedGateway::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace kavron::testing
