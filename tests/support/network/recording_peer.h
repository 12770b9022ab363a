#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/received_request.h"
#include "tests/support/network/socket_peer.h"

namespace kavron::testing {

// One request as it arrived on the socket.
struct PeerRequest {
  std::string bytes;                // head and body, exactly as received
  sandbox::ReceivedRequest parsed;  // the same, split: headers in order, empty ones kept
};

// Whole HTTP requests off one connection, each ended by its Content-Length (none: no
// body), as a peer on a raw socket reads them.
class HttpRequestReader {
 public:
  // Reads up to size bytes into data: how many, 0 at the end of the connection, less
  // than 0 on an error.
  using Read = std::function<long(char* data, std::size_t size)>;

  explicit HttpRequestReader(int fd);  // a plain TCP socket
  explicit HttpRequestReader(Read read) : read_(std::move(read)) {}

  // The bytes of the next whole request; nullopt when the connection ends first.
  std::optional<std::string> Next();

 private:
  bool Fill();

  Read read_;
  std::string buffer_;
  std::size_t start_ = 0;  // where the next request begins in buffer_
};

// The head and body of an HTTP request as bytes, split into request line, headers (in
// order, values without the blanks after the colon, empty values kept) and body.
sandbox::ReceivedRequest ParseRequestBytes(std::string_view bytes);

// A complete HTTP/1.1 reply with Content-Length: "HTTP/1.1 <status> <reason>", the
// Content-Type when not empty, and body.
std::string CannedHttpReply(int status, std::string_view reason, std::string_view content_type, std::string_view body);

// A plain-HTTP peer on 127.0.0.1 that records every request's exact bytes (cpp-httplib
// drops empty headers; this peer keeps them) and answers each with the same canned
// reply. Keeps connections alive; requests need a Content-Length (or no body).
class RecordingPeer {
 public:
  explicit RecordingPeer(std::string canned_reply);

  int Port() const { return peer_.Port(); }
  std::string Url(std::string_view path = "") const { return peer_.Url(path); }

  // The requests so far, oldest first; each is recorded before its reply is sent.
  std::vector<PeerRequest> Requests() const;

 private:
  void Serve(int fd);

  std::string canned_reply_;
  mutable std::mutex mutex_;
  std::vector<PeerRequest> requests_;
  SocketPeer peer_;  // last: its threads stop before the members above go
};

}  // namespace kavron::testing
