#pragma once

#include <string>

#include "tests/support/network/socket_peer.h"

namespace kavron::testing {

// A TCP peer on 127.0.0.1 that accepts connections, reads what comes and never answers:
// a gateway that hangs. Closes everything when it goes.
class SilentPeer {
 public:
  SilentPeer();

  int Port() const { return peer_.Port(); }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const { return peer_.Url(path); }

 private:
  SocketPeer peer_;
};

}  // namespace kavron::testing
