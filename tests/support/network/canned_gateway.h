#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace kavron::testing {

// An HTTPS server on 127.0.0.1 (a free port, the shared test certificate) that answers
// every POST, whatever its path, with the next body of its queue: status 200,
// Content-Type text/xml. With the queue empty it answers 404. For showing the client
// replies that the sandbox would never make.
class CannedGateway {
 public:
  CannedGateway();
  ~CannedGateway();
  CannedGateway(const CannedGateway&) = delete;
  CannedGateway& operator=(const CannedGateway&) = delete;

  void Push(std::string body);
  int Port() const { return port_; }
  // "https://127.0.0.1:<port>" followed by path.
  std::string Url(const std::string& path) const;

 private:
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> bodies_;  // the next one first
};

}  // namespace kavron::testing
