#include "tests/support/network/tls_peer.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include "tests/support/network/recording_peer.h"
#include "tests/support/network/test_certificates.h"

namespace kavron::testing {

TlsPeer::TlsPeer(std::string canned_reply, std::chrono::milliseconds idle_close)
    : canned_reply_(std::move(canned_reply)),
      idle_close_(idle_close),
      context_(ServerTlsContext("The TLS peer"), &SSL_CTX_free),
      peer_([this](int fd) { Serve(fd); }) {}

std::string TlsPeer::Url(std::string_view path) const {
  return "https://127.0.0.1:" + std::to_string(peer_.Port()) + std::string(path);
}

void TlsPeer::Serve(int fd) {
  // OpenSSL writes with write(): a client that went away must not end the test program.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

  const std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context_.get()), &SSL_free);
  if (!ssl || SSL_set_fd(ssl.get(), fd) != 1 || SSL_accept(ssl.get()) != 1) return;
  ++connections_;
  HttpRequestReader reader([&](char* data, std::size_t size) -> long {
    if (SSL_pending(ssl.get()) == 0) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(idle_close_.count())) == 0) return 0;  // idle too long
    }
    return SSL_read(ssl.get(), data, static_cast<int>(size));
  });
  while (reader.Next()) {
    ++requests_;
    if (SSL_write(ssl.get(), canned_reply_.data(), static_cast<int>(canned_reply_.size())) <= 0) return;
  }
  // No SSL_shutdown: the connection ends with the socket's close alone.
}

}  // namespace kavron::testing
