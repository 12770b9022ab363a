#include "tests/support/network/stalled_connect_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tests/support/network/socket_peer.h"

namespace kavron::testing {

namespace {

constexpr int kMostQueued = 16;
constexpr int kConnectWaitMs = 200;

// Starts a connection to port without waiting; the fd.
int StartConnect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
    const std::string reason = std::strerror(errno);
    ::close(fd);
    throw std::runtime_error("connect: " + reason);
  }
  return fd;
}

// Whether the connection on fd is made within kConnectWaitMs.
bool Connected(int fd) {
  pollfd watched{fd, POLLOUT, 0};
  if (::poll(&watched, 1, kConnectWaitMs) != 1) return false;
  int error = 0;
  socklen_t size = sizeof error;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

}  // namespace

StalledConnectPort::StalledConnectPort() {
  listen_fd_ = BindLoopback(port_);
  // A backlog of 0: the queue holds a connection or so, and then it is full.
  if (::listen(listen_fd_, 0) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
  }
  // Connections of its own fill the queue; the first that is not made shows it full.
  while (static_cast<int>(queued_.size()) < kMostQueued) {
    const int fd = StartConnect(port_);
    if (!Connected(fd)) {
      ::close(fd);
      return;
    }
    queued_.push_back(fd);
  }
  for (const int fd : queued_) ::close(fd);
  ::close(listen_fd_);
  throw std::runtime_error("the listener's queue never filled");
}

StalledConnectPort::~StalledConnectPort() {
  for (const int fd : queued_) ::close(fd);
  ::close(listen_fd_);
}

std::string StalledConnectPort::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace kavron::testing
