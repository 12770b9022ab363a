#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network_wait.h"

namespace kavron {

// The message of a call given up while it waited (NetworkWait::Waiting said kGiveUp).
inline constexpr std::string_view kCallGivenUpMessage = "The call was given up before its reply came";

struct HttpHeader {
  std::string name;
  std::string value;  // an empty value is sent as an empty header ("Name:")
};

struct HttpResponse {
  long status = 0;
  std::string status_text;   // the reason phrase of the status line, "Not Found"
  std::string content_type;  // the Content-Type header as received, "" when absent
  std::string body;          // the whole body
};

// A blocking HTTP/1.1 client: a libcurl easy handle for each call, driven by a multi
// handle of its own so that a NetworkWait can run while a call waits. The multi handle
// lives as long as the object and keeps the connections, so consecutive posts to the
// same origin reuse one kept-alive connection
// while it has been idle less than the idle reuse limit; a connection that the server
// closed, or sent anything on, while it was idle is never used again.
// HTTPS always verifies the server's certificate and host name. Nothing is ever retried:
// a request may already have reached the gateway.
class HttpClient {
 public:
  static constexpr std::chrono::milliseconds kDefaultConnectTimeout{15'000};
  // Longest silence, from the moment the request starts to go out, before the call
  // gives up with libcurl's words for it ("Operation too slow. Less than 1 bytes/sec
  // transferred the last N seconds"). Any byte sent or received ends a silence, so a
  // long reply that keeps coming is never cut.
  static constexpr std::chrono::seconds kDefaultReceiveTimeout{60};
  // Longest whole call, from its start to the last byte of the reply, however steadily
  // the bytes come: a server that trickles its reply cannot hold the caller for ever.
  static constexpr std::chrono::seconds kDefaultCallLimit{120};
  // A kept-alive connection idle this long is not used again: the next call opens a
  // fresh one. Below the keep-alive timeouts servers commonly use (5 s and more), so a
  // request never goes out on a connection the server is about to close; calls one
  // after another, as in a batch, still share one connection.
  static constexpr std::chrono::seconds kDefaultIdleReuseLimit{3};

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // A PEM file of CA certificates trusted besides the system's; "" for none.
  void SetExtraCaBundle(std::string path);
  // A PEM file of CA certificates trusted besides the system's for the loopback names
  // 127.0.0.1, [::1] and localhost only (as the URL names the host), while no extra
  // bundle is set and the file can be read: the local sandbox's own CA, which signs
  // certificates for those names only. "" for none.
  void SetLoopbackCaBundle(std::string path);
  void SetConnectTimeout(std::chrono::milliseconds timeout);
  void SetReceiveTimeout(std::chrono::seconds timeout);
  void SetCallLimit(std::chrono::seconds limit);
  // What runs while a call waits; nullptr (the default) for nothing. Not owned. A Post
  // it starts on this client throws kavron::Error "The HTTP client is busy with another
  // call". When it gives the call up, the transfer ends at once, its connection closed,
  // and Post throws CallGivenUp (kCallGivenUpMessage) with the delivery as below.
  void SetNetworkWait(NetworkWait* wait);
  // At least a second; kavron::Error otherwise.
  void SetIdleReuseLimit(std::chrono::seconds limit);
  // Every request's User-Agent is "<product> libcurl/<its version>" ("kavron/1.0
  // libcurl/7.88.1"); by default "libcurl/<its version>".
  void SetUserAgentProduct(std::string_view product);
  // Connections for "host:port" go to "to_host:to_port" instead, like a hosts-file
  // entry: the URL, the Host header and the certificate check stay those of the
  // original address. Tests use it to reach a sandbox on an ephemeral port under
  // the client's built-in address.
  void RedirectConnections(std::string host_port, std::string to_host_port);

  // POSTs body to url with the given headers, through the proxy the environment names
  // for url (ProxyFromEnvironment). Any status is a response; transport failures (no
  // connection, unknown host, certificate, timeout) throw kavron::Error with libcurl's
  // specific message and as the details, where the system gave one for the step that
  // failed, its reason ("System error: Connection refused") and the proxy the call went
  // through ("Proxy: http://proxy:3128 (from https_proxy)"); a call that reaches the call
  // limit "The call was ended after <N> second(s) without a complete reply". The error's
  // RequestDelivery() says whether the request had begun to go out (kMaybeReceived: the
  // failure came after the connection, through any proxy, was made, and the server may
  // have taken the request) or not (kNothingSent: connecting, resolving or the TLS
  // handshake failed), from libcurl's own state, not from its message.
  HttpResponse Post(const std::string& url, std::string_view body, const std::vector<HttpHeader>& headers);

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace kavron
