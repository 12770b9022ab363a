/*
 * Runs one thread that polls a wake pipe, the listener and each accepted connection, and throws
 * away what it reads. The constructor has the port and the pipe ready before it starts the thread.
 * The destructor writes to the pipe, joins the thread and only then closes the descriptors that
 * the two share.
 */
#include "tests/support/silent_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace kavron::testing {

SilentPeer::SilentPeer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays 0, so the system picks a free one; getsockname() below tells which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(wake_) != 0) {
    throw std::runtime_error("SilentPeer: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

SilentPeer::~SilentPeer() {
  const char stop = 's';
  [[maybe_unused]] const ssize_t written = ::write(wake_[1], &stop, 1);
  thread_.join();
  ::close(wake_[0]);
  ::close(wake_[1]);
  ::close(listener_);
}

std::string SilentPeer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void SilentPeer::Serve() {
  // Entries 0 and 1 stay the pipe and the listener; connections start at 2, which is where both
  // loops over them begin.
  std::vector<pollfd> fds = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
  while (::poll(fds.data(), fds.size(), -1) >= 0 && (fds[0].revents & POLLIN) == 0) {
    if ((fds[1].revents & POLLIN) != 0) {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      // The new entry's revents is 0, so the loop below skips it until the next poll() and does
      // not block in read().
      if (connection >= 0) fds.push_back({connection, POLLIN, 0});
    }
    for (std::size_t i = 2; i < fds.size(); ++i) {
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char discarded[4096];
      if (::read(fds[i].fd, discarded, sizeof discarded) <= 0) {
        ::close(fds[i].fd);
        // The last entry fills the gap and --i makes the loop look at it too: with entries 2, 3
        // and 4, closing 3 moves 4 into its place, and index 3 is visited again.
        fds[i] = fds.back();
        fds.pop_back();
        --i;
      }
    }
  }
  for (std::size_t i = 2; i < fds.size(); ++i) ::close(fds[i].fd);
}

}  // namespace kavron::testing
