/*
 * Runs a small threaded TCP server around a function that handles one connection. The constructor
 * binds and listens before it starts the accepting thread, so a client can connect as soon as it
 * returns. AcceptLoop gives each connection a thread, and mutex_ guards stopping_ and open_
 * between those threads and the destructor.
 */
#include "tests/support/network/socket_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kavron::testing {

int BindLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The zeroed port asks for a free one; getsockname writes the one chosen back into address.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    const std::string reason = std::strerror(errno);
    ::close(fd);
    throw std::runtime_error("bind 127.0.0.1:0: " + reason);
  }
  port = ntohs(address.sin_port);
  return fd;
}

SocketPeer::SocketPeer(Serve serve) : serve_(std::move(serve)) {
  listen_fd_ = BindLoopback(port_);
  if (::listen(listen_fd_, 16) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
  }
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

SocketPeer::~SocketPeer() {
  {
    // The lock keeps the sockets in open_ from being closed during the shutdown, and is released
    // before the joins because connection threads need it to finish.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const int fd : open_) ::shutdown(fd, SHUT_RDWR);
  }
  ::shutdown(listen_fd_, SHUT_RDWR);  // wakes the blocked accept
  // Only the acceptor adds to connections_, so after this join the list can be walked without the
  // lock.
  acceptor_.join();
  ::close(listen_fd_);
  for (std::thread& connection : connections_) connection.join();
}

std::string SocketPeer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void SocketPeer::AcceptLoop() {
  while (true) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    const std::lock_guard lock(mutex_);
    if (fd < 0) {
      if (stopping_ || errno != EINTR) return;
      continue;
    }
    // A connection accepted this late missed the destructor's shutdown round, so it gets no
    // thread.
    if (stopping_) {
      ::close(fd);
      return;
    }
    open_.insert(fd);
    connections_.emplace_back([this, fd] {
      serve_(fd);
      const std::lock_guard inner(mutex_);
      // Erased and closed under one lock, so the destructor cannot shut down a number the system
      // has since given to another socket.
      open_.erase(fd);
      ::close(fd);
    });
  }
}

int ClosedLoopbackPort() {
  int port = 0;
  ::close(BindLoopback(port));
  return port;
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    // A send may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

}  // namespace kavron::testing
