#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "tests/support/network/socket_peer.h"

namespace kavron::testing {

// A plain-HTTP peer on 127.0.0.1 that answers every request with the same reply, sent
// a few bytes at a time with a pause before each piece: a gateway whose reply comes,
// never falls silent for long, and takes as long as it likes. It stops sending when
// the client goes.
class TricklingPeer {
 public:
  TricklingPeer(std::string reply, std::size_t piece_bytes, std::chrono::milliseconds pause);

  std::string Url(const std::string& path) const { return peer_.Url(path); }

 private:
  SocketPeer peer_;
};

}  // namespace kavron::testing
