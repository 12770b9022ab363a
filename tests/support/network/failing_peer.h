#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/network/socket_peer.h"

namespace kavron::testing {

// A gateway that takes a request and fails the call after it: it reads each request
// whole, then resets the connection (a TCP RST, no reply), says nothing until the client
// gives up, or starts a reply of 100 bytes and closes the connection after 10. Over
// plain HTTP on 127.0.0.1, or HTTPS with SharedTestCertificates().Server() (trust
// CaFile()).
class FailingPeer {
 public:
  enum class Scheme { kHttp, kHttps };
  enum class After { kReset, kSilence, kTruncatedReply };

  FailingPeer(Scheme scheme, After after);

  int Port() const { return peer_.Port(); }
  // "http://127.0.0.1:<port>" or "https://..." followed by path.
  std::string Url(std::string_view path) const;
  int Requests() const { return requests_; }  // requests read whole so far

 private:
  void Serve(int fd);

  Scheme scheme_;
  After after_;
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_;
  std::atomic<int> requests_{0};
  SocketPeer peer_;  // last: its threads stop before the members above go
};

}  // namespace kavron::testing
