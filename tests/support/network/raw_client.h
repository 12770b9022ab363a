#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kavron::testing {

// A plain TCP connection to 127.0.0.1:port, for what no HTTP client sends: a request cut
// short, a byte at a time, without a Content-Length. The destructor closes it.
class RawConnection {
 public:
  explicit RawConnection(int port);  // throws std::runtime_error when it cannot connect
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // Sends bytes; false when the connection is gone.
  bool Send(std::string_view bytes);
  // What the server sends until it closes the connection or wait passes, whichever
  // comes first; closed() says which.
  std::string ReadUntilClosed(std::chrono::milliseconds wait);
  bool Closed() const { return closed_; }
  // One whole reply: its head and as many body bytes as its Content-Length says;
  // nullopt when it has not come whole within wait.
  std::optional<std::string> ReadReply(std::chrono::milliseconds wait);

 private:
  // Appends what the server sends next, waiting until deadline at the most; false once
  // the deadline has passed or the connection is closed.
  bool ReadMore(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  bool closed_ = false;
  std::string buffer_;  // read and not handed out yet
};

}  // namespace kavron::testing
