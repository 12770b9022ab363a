#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavron::testing {

// A port on 127.0.0.1 whose listener never accepts and whose queue of connections is
// full: the system drops every further connection attempt, so a connect to it hangs
// until the client gives up, and nothing it would send ever leaves (a gateway that
// cannot be reached, without a firewall rule).
class StalledConnectPort {
 public:
  StalledConnectPort();
  ~StalledConnectPort();
  StalledConnectPort(const StalledConnectPort&) = delete;
  StalledConnectPort& operator=(const StalledConnectPort&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by path.
  std::string Url(std::string_view path = "") const;

 private:
  int listen_fd_ = -1;
  int port_ = 0;
  std::vector<int> queued_;  // the connections that fill the queue
};

}  // namespace kavron::testing
