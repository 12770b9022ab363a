/*
 * Reads a request from each connection, over TLS or plain TCP, and then fails the call in the way
 * chosen at construction. SocketPeer hands each connection to Serve, which returns when its part
 * is done. The request count is atomic because Serve runs on the peer's threads while a test reads
 * it.
 */
#include "tests/support/network/failing_peer.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <stdexcept>

#include "tests/support/network/recording_peer.h"
#include "tests/support/network/test_certificates.h"

namespace kavron::testing {

FailingPeer::FailingPeer(Scheme scheme, After after)
    : scheme_(scheme),
      after_(after),
      context_(scheme == Scheme::kHttps ? ServerTlsContext("The failing peer") : nullptr, &SSL_CTX_free),
      peer_([this](int fd) { Serve(fd); }) {}

std::string FailingPeer::Url(std::string_view path) const {
  return (scheme_ == Scheme::kHttps ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(peer_.Port()) +
         std::string(path);
}

void FailingPeer::Serve(int fd) {
  // OpenSSL writes with write(): a client that went away must not end the test program.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  // The mask holds for this thread alone; the rest of the program keeps its own.
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(nullptr, &SSL_free);
  // Without a context ssl stays null, and that selects plain recv and SendAll below.
  if (context_) {
    ssl.reset(SSL_new(context_.get()));
    if (!ssl || SSL_set_fd(ssl.get(), fd) != 1 || SSL_accept(ssl.get()) != 1) return;
  }
  HttpRequestReader reader([&](char* data, std::size_t size) -> long {
    if (ssl) return SSL_read(ssl.get(), data, static_cast<int>(size));
    const ssize_t got = ::recv(fd, data, size, 0);
    return static_cast<long>(got);
  });
  if (!reader.Next()) return;
  ++requests_;
  if (after_ == After::kSilence) {
    // Blocks until the client closes or its reading fails; further requests are read but neither
    // counted nor answered.
    while (reader.Next()) {
    }
    return;
  }
  if (after_ == After::kTruncatedReply) {
    // The header promises 100 bytes and "<reply>..." is 10, so the client is left waiting for 90
    // when the connection ends.
    const std::string start =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: 100\r\n\r\n<reply>...";
    if (ssl) {
      SSL_write(ssl.get(), start.data(), static_cast<int>(start.size()));
    } else {
      SendAll(fd, start);
    }
    return;
  }
  // Closed with a linger time of 0: the close sends RST, not FIN.
  const linger reset{.l_onoff = 1, .l_linger = 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

}  // namespace kavron::testing
