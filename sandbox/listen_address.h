#pragma once

#include <string>
#include <string_view>

// Where a listener binds: a loopback host and a port (0 picks a free one).
namespace kavron::sandbox {

struct ListenAddress {
  std::string host;  // as given: "127.0.0.1", "localhost", "::1"
  int port = 0;
};

// address itself when its host is loopback (an address of 127.0.0.0/8, ::1 or
// "localhost") and its port lies in 0 to 65535; else throws kavron::Error.
ListenAddress CheckedListenAddress(ListenAddress address);

// "HOST:PORT", an IPv6 host in brackets ("[::1]:0"), checked as above. Throws
// kavron::Error naming the text and what is wrong with it.
ListenAddress ParseListenAddress(std::string_view text);

// The address to bind for host: "localhost" binds 127.0.0.1, literals bind themselves.
std::string BindAddress(const std::string& host);

// "http://HOST:PORT", the host in brackets when it is an IPv6 literal.
std::string Origin(std::string_view scheme, const std::string& host, int port);

}  // namespace kavron::sandbox
