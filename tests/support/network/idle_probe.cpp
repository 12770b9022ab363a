/*
 * Sends one request on a fresh connection, reads the reply and then times how the server ends the
 * idle connection. AwaitIdleClose uses the same socket for plain and TLS runs, with a null ssl
 * meaning plain. Failures up to the reply throw; after it, the outcome is told in the IdleClose.
 * One deadline, counted from the end of the reply, covers all waiting after it.
 */
#include "tests/support/network/idle_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "tests/support/network/recording_peer.h"
#include "tests/support/network/socket_peer.h"

namespace kavron::testing {

namespace {

using Clock = std::chrono::steady_clock;

int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("The idle probe cannot connect to port " + std::to_string(port));
  }
  return fd;
}

// Waits for the socket to be readable until deadline; false when the time is up.
bool Readable(int fd, Clock::time_point deadline) {
  // Cut to whole milliseconds: with less than one left the answer is false without a poll.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  pollfd ready{fd, POLLIN, 0};
  return left.count() > 0 && ::poll(&ready, 1, static_cast<int>(left.count())) == 1;
}

// The plain socket's end: true when the next thing on it is the end of the connection.
bool EndsNext(int fd, Clock::time_point deadline) {
  char byte = 0;
  // recv gives 0 only at the peer's orderly end; a byte gives 1 and a reset -1, and both count as
  // false.
  return Readable(fd, deadline) && ::recv(fd, &byte, 1, 0) == 0;
}

// Closes without a check, so it must hold a valid descriptor; ConnectLoopback throws rather than
// return a bad one.
struct OwnedSocket {
  int fd;
  ~OwnedSocket() { ::close(fd); }
};

}  // namespace

IdleClose AwaitIdleClose(int port, const std::filesystem::path& ca_file, std::chrono::seconds wait) {
  // Declared before the TLS objects, so it is destroyed after them and the descriptor is still
  // open when ssl is freed.
  const OwnedSocket socket{ConnectLoopback(port)};
  const int fd = socket.fd;
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(nullptr, &SSL_CTX_free);
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(nullptr, &SSL_free);
  if (!ca_file.empty()) {
    context.reset(SSL_CTX_new(TLS_client_method()));
    if (!context || SSL_CTX_load_verify_locations(context.get(), ca_file.c_str(), nullptr) != 1) {
      throw std::runtime_error("The idle probe cannot load " + ca_file.native());
    }
    // Makes the handshake fail when the server's certificate does not verify against ca_file.
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    ssl.reset(SSL_new(context.get()));
    if (!ssl || SSL_set_fd(ssl.get(), fd) != 1 || SSL_connect(ssl.get()) != 1) {
      throw std::runtime_error("The idle probe's TLS handshake failed");
    }
  }

  const std::string request = "GET /idle-probe HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const bool sent =
      ssl ? SSL_write(ssl.get(), request.data(), static_cast<int>(request.size())) > 0 : SendAll(fd, request);
  HttpRequestReader reader([&](char* data, std::size_t size) -> long {
    return ssl ? SSL_read(ssl.get(), data, static_cast<int>(size)) : ::recv(fd, data, size, 0);
  });
  // The reply has to be read whole first, or its remaining bytes would be taken for data on the
  // idle connection.
  if (!sent || !reader.Next()) throw std::runtime_error("The idle probe got no reply");

  const Clock::time_point replied = Clock::now();
  const Clock::time_point deadline = replied + wait;
  IdleClose close;
  if (ssl) {
    // Time ran out with the connection still open: ended stays false and after stays zero.
    if (!Readable(fd, deadline)) return close;
    char byte = 0;
    const int got = SSL_read(ssl.get(), &byte, 1);
    if (got > 0) return close;  // data where nothing was due
    // SSL_ERROR_ZERO_RETURN means a close_notify arrived. The TCP end may follow later, so
    // EndsNext then waits for it on the bare socket within the same deadline.
    close.close_notify = SSL_get_error(ssl.get(), got) == SSL_ERROR_ZERO_RETURN;
    // Without a close_notify the TLS layer has read the end itself.
    close.ended = !close.close_notify || EndsNext(fd, deadline);
  } else {
    close.ended = EndsNext(fd, deadline);
  }
  // An end 5.2 seconds after the reply gives 5200. It is also set when ended is false, so check
  // ended first.
  close.after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - replied);
  return close;
}

}  // namespace kavron::testing
