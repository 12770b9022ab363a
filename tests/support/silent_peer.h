#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kavron::testing {

// A TCP peer on 127.0.0.1 that accepts connections, reads what comes and never answers:
// a gateway that hangs. Closes everything when it goes.
class SilentPeer {
 public:
  SilentPeer();
  ~SilentPeer();
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;

 private:
  void Serve();

  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};  // a pipe: written to stop Serve()
  std::thread thread_;
};

}  // namespace kavron::testing
