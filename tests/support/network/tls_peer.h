#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/network/socket_peer.h"

namespace kavron::testing {

// An HTTPS peer on 127.0.0.1 with SharedTestCertificates().Server() (trust CaFile())
// that answers every request with one canned reply and keeps the connection alive until
// it has waited idle_close for the next request. Then it drops the connection without a
// TLS close_notify, with the TCP close (FIN) only, as some servers end idle connections.
class TlsPeer {
 public:
  TlsPeer(std::string canned_reply, std::chrono::milliseconds idle_close);

  // "https://127.0.0.1:<port>" followed by path.
  std::string Url(std::string_view path) const;
  int Connections() const { return connections_; }  // TLS connections accepted so far
  int Requests() const { return requests_; }        // requests answered so far

 private:
  void Serve(int fd);

  std::string canned_reply_;
  std::chrono::milliseconds idle_close_;
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
  std::atomic<int> connections_{0};
  std::atomic<int> requests_{0};
  SocketPeer peer_;  // last: its threads stop before the members above go
};

}  // namespace kavron::testing
