/*
 * Turns HOST:PORT text into a loopback address and gives the forms of it used for binding and
 * display. ParseListenAddress handles text, while CheckedListenAddress applies the same port range
 * and the same IsLoopback test to an address built in code. No name is looked up, so "localhost"
 * is the one host name that passes.
 */
#include "sandbox/listen_address.h"

#include <arpa/inet.h>

#include <charconv>

#include "platform/error.h"

namespace kavron::sandbox {

namespace {

constexpr const char* kLoopbackOnly = "the sandbox listens on loopback hosts only (127.0.0.0/8, ::1, localhost)";

bool IsLoopback(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

ListenAddress CheckedListenAddress(ListenAddress address) {
  if (address.port < 0 || address.port > 65535) {
    throw Error("Invalid listen port " + std::to_string(address.port) + ": the port must be a number from 0 to 65535");
  }
  if (!IsLoopback(address.host)) {
    throw Error("Invalid listen host '" + address.host + "': " + kLoopbackOnly);
  }
  return address;
}

ListenAddress ParseListenAddress(std::string_view text) {
  const auto fail = [&](const std::string& why) -> ListenAddress {
    throw Error("Invalid listen address '" + std::string(text) + "': " + why);
  };
  // The last colon separates the port, so "[::1]:0" gives "[::1]" and "0"; an unbracketed
  // "::1:8080" also splits, into "::1" and "8080".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return fail("expected HOST:PORT");
  std::string_view host = text.substr(0, colon);
  const std::string_view port_text = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);

  ListenAddress address{std::string(host), 0};
  const auto [end, error] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), address.port);
  // from_chars stops at the first non-digit, so the end check refuses "80x"; "-1" does parse and
  // falls to the range check.
  if (port_text.empty() || error != std::errc() || end != port_text.data() + port_text.size() || address.port < 0 ||
      address.port > 65535) {
    return fail("the port must be a number from 0 to 65535");
  }
  if (!IsLoopback(address.host)) return fail(kLoopbackOnly);
  return address;
}

std::string BindAddress(const std::string& host) { return host == "localhost" ? "127.0.0.1" : host; }

std::string Origin(std::string_view scheme, const std::string& host, int port) {
  // Of the hosts IsLoopback accepts, only IPv6 literals contain a colon.
  const bool ipv6 = host.find(':') != std::string::npos;
  std::string origin(scheme);
  origin += "://";
  origin += ipv6 ? "[" + host + "]" : host;
  origin += ':';
  origin += std::to_string(port);
  return origin;
}

}  // namespace kavron::sandbox
