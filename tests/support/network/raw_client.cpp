/*
 * Opens a TCP socket to the loopback address, sends raw bytes on it and collects what comes back
 * in buffer_. Both reading methods turn their wait into one deadline and call ReadMore until they
 * have what they want or it returns false. ReadReply cuts one reply off the front of the buffer
 * and leaves the rest for the next read, while ReadUntilClosed hands out everything.
 */
#include "tests/support/network/raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "tests/support/network/socket_peer.h"

namespace kavron::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The Content-Length of a reply head; 0 without one.
std::size_t ContentLength(std::string_view head) {
  // The leading line break ties the match to the start of a header line, so x-content-length is
  // not taken for it.
  constexpr std::string_view kName = "\r\ncontent-length:";
  std::string lower(head);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const std::size_t at = lower.find(kName);
  if (at == std::string::npos) return 0;
  std::size_t from = at + kName.size();
  while (from < lower.size() && lower[from] == ' ') ++from;
  std::size_t length = 0;
  std::from_chars(lower.data() + from, lower.data() + lower.size(), length);
  return length;
}

}  // namespace

RawConnection::RawConnection(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // The destructor does not run for a constructor that throws, so the socket is closed here.
    if (fd_ >= 0) close(fd_);
    throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
  }
}

RawConnection::~RawConnection() { close(fd_); }

bool RawConnection::Send(std::string_view bytes) { return SendAll(fd_, bytes); }

std::string RawConnection::ReadUntilClosed(std::chrono::milliseconds wait) {
  const Clock::time_point deadline = Clock::now() + wait;
  while (ReadMore(deadline)) {
  }
  return std::exchange(buffer_, {});
}

std::optional<std::string> RawConnection::ReadReply(std::chrono::milliseconds wait) {
  const Clock::time_point deadline = Clock::now() + wait;
  for (;;) {
    if (const std::size_t head_end = buffer_.find("\r\n\r\n"); head_end != std::string::npos) {
      // For the head "HTTP/1.1 200 OK\r\nContent-Length: 5" head_end is 34, and whole is 34 + 4
      // for the terminator + 5 = 43.
      const std::size_t whole = head_end + 4 + ContentLength(std::string_view(buffer_).substr(0, head_end));
      if (buffer_.size() >= whole) {
        std::string reply = buffer_.substr(0, whole);
        buffer_.erase(0, whole);
        return reply;
      }
    }
    if (!ReadMore(deadline)) return std::nullopt;
  }
}

bool RawConnection::ReadMore(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (closed_ || left.count() <= 0) return false;
  pollfd ready{fd_, POLLIN, 0};
  // A wait that times out or is interrupted still gives true; the next call checks the deadline
  // again.
  if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return true;
  char chunk[4096];
  const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
  if (got > 0) {
    buffer_.append(chunk, static_cast<std::size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    closed_ = true;
  }
  return true;
}

}  // namespace kavron::testing
