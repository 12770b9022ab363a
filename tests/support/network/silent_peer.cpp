#include "tests/support/network/silent_peer.h"

#include <sys/socket.h>

#include <cerrno>

namespace kavron::testing {

// Reads until the connection ends: the client gives up, or the peer goes.
SilentPeer::SilentPeer()
    : peer_([](int fd) {
        char discarded[4096];
        while (true) {
          const ssize_t got = ::recv(fd, discarded, sizeof discarded, 0);
          if (got < 0 && errno == EINTR) continue;
          if (got <= 0) return;
        }
      }) {}

}  // namespace kavron::testing
