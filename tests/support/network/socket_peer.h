#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kavron::testing {

// A TCP listener on 127.0.0.1 with a free port that hands each accepted connection to
// serve on a thread of its own. The destructor stops accepting, shuts down the open
// connections (a blocked read then returns 0) and joins every thread.
class SocketPeer {
 public:
  // Called with the connected socket; the peer closes it when serve returns.
  using Serve = std::function<void(int fd)>;

  explicit SocketPeer(Serve serve);
  ~SocketPeer();
  SocketPeer(const SocketPeer&) = delete;
  SocketPeer& operator=(const SocketPeer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by path.
  std::string Url(std::string_view path = "") const;

 private:
  void AcceptLoop();

  Serve serve_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::mutex mutex_;
  bool stopping_ = false;
  std::set<int> open_;
  std::vector<std::thread> connections_;
};

// A TCP socket bound to 127.0.0.1 on a free port, not listening yet; returns the fd and
// sets port.
int BindLoopback(int& port);

// A port on 127.0.0.1 that nothing listens on: it was free a moment ago and is closed
// again, so a connection to it is refused.
int ClosedLoopbackPort();

// Sends all of bytes on the socket fd, without SIGPIPE; false when the connection is gone.
bool SendAll(int fd, std::string_view bytes);

}  // namespace kavron::testing
