#include "platform/proxy_environment.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>

#include "platform/text.h"
#include "platform/url_text.h"

namespace kavron {

namespace {

enum class HostKind { kName, kIpv4, kIpv6 };

struct UrlHost {
  std::string scheme;  // lower case
  std::string host;    // as written, without the brackets of an IPv6 address
  HostKind kind = HostKind::kName;
};

UrlHost HostOf(std::string_view url) {
  UrlHost out;
  const std::size_t scheme_end = url.find("://");
  std::string_view authority = url;
  if (scheme_end != std::string_view::npos) {
    for (const char c : url.substr(0, scheme_end))
      out.scheme += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    authority = url.substr(scheme_end + 3);
  } else {
    out.scheme = "http";  // as libcurl takes a URL without a scheme
  }
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  if (authority.starts_with('[')) {
    out.host = std::string(authority.substr(1, authority.find(']') - 1));
    out.kind = HostKind::kIpv6;
    return out;
  }
  out.host = std::string(authority.substr(0, authority.find(':')));
  in_addr address{};
  if (inet_pton(AF_INET, out.host.c_str(), &address) == 1) out.kind = HostKind::kIpv4;
  return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether address (of family, 4 or 16 bytes) lies in network "ip" or "ip/bits"; a
// network without bits, or with all of them, is the address itself.
bool InNetwork(int family, const std::string& address, std::string_view network) {
  std::string ip(network);
  const std::size_t bytes = family == AF_INET ? 4 : 16;
  unsigned bits = static_cast<unsigned>(bytes * 8);
  if (const std::size_t slash = ip.find('/'); slash != std::string::npos) {
    const std::string_view digits = std::string_view(ip).substr(slash + 1);
    unsigned parsed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (error == std::errc() && end == digits.data() + digits.size() && parsed > 0) bits = parsed;
    ip.resize(slash);
  }
  if (bits > bytes * 8) return false;
  std::array<unsigned char, 16> a{};
  std::array<unsigned char, 16> n{};
  if (inet_pton(family, address.c_str(), a.data()) != 1 || inet_pton(family, ip.c_str(), n.data()) != 1) return false;
  for (std::size_t byte = 0; byte < bytes && bits > 0; ++byte) {
    const unsigned take = bits >= 8 ? 8 : bits;
    const auto mask = static_cast<unsigned char>(0xFF << (8 - take));
    if ((a[byte] & mask) != (n[byte] & mask)) return false;
    bits -= take;
  }
  return true;
}

bool NameMatches(std::string_view name, std::string_view entry) {
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  if (!entry.empty() && entry.back() == '.') entry.remove_suffix(1);
  if (!entry.empty() && entry.front() == '.') entry.remove_prefix(1);
  if (entry.empty()) return false;
  if (entry.size() == name.size()) return text::EqualsIgnoringCase(entry, name);
  return entry.size() < name.size() && name[name.size() - entry.size() - 1] == '.' &&
         text::EqualsIgnoringCase(entry, name.substr(name.size() - entry.size()));
}

bool Excluded(const UrlHost& host, std::string_view no_proxy) {
  if (host.host.empty() || no_proxy.empty()) return false;
  if (no_proxy == "*") return true;
  std::size_t at = 0;
  while (at < no_proxy.size()) {
    while (at < no_proxy.size() && (IsBlank(no_proxy[at]) || no_proxy[at] == ',')) ++at;
    const std::size_t start = at;
    while (at < no_proxy.size() && !IsBlank(no_proxy[at]) && no_proxy[at] != ',') ++at;
    const std::string_view entry = no_proxy.substr(start, at - start);
    if (entry.empty()) continue;
    const bool match = host.kind == HostKind::kName
                           ? NameMatches(host.host, entry)
                           : InNetwork(host.kind == HostKind::kIpv4 ? AF_INET : AF_INET6, host.host, entry);
    if (match) return true;
  }
  return false;
}

// The first of names that is set, and its value.
std::pair<std::string, const char*> FirstSet(const EnvironmentLookup& lookup,
                                             std::initializer_list<std::string> names) {
  for (const std::string& name : names) {
    if (const char* value = lookup(name.c_str())) return {name, value};
  }
  return {{}, nullptr};
}

}  // namespace

ProxyChoice ProxyFromEnvironment(std::string_view url, const EnvironmentLookup& lookup) {
  const UrlHost host = HostOf(url);
  const char* no_proxy = FirstSet(lookup, {"no_proxy", "NO_PROXY"}).second;
  if (no_proxy != nullptr && Excluded(host, no_proxy)) return {};

  const std::string own = host.scheme + "_proxy";
  std::string upper;
  for (const char c : own) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  auto [variable, value] = host.scheme == "http" ? FirstSet(lookup, {own}) : FirstSet(lookup, {own, upper});
  if (value == nullptr) std::tie(variable, value) = FirstSet(lookup, {"all_proxy", "ALL_PROXY"});
  if (value == nullptr || *value == '\0') return {};
  return {value, variable};
}

ProxyChoice ProxyFromEnvironment(std::string_view url) {
  return ProxyFromEnvironment(url, [](const char* name) -> const char* { return std::getenv(name); });
}

std::string DescribeProxy(const ProxyChoice& choice) {
  const bool has_scheme = choice.proxy.find("://") != std::string::npos;
  std::string shown = UrlWithPasswordMasked(has_scheme ? choice.proxy : "x://" + choice.proxy);
  if (!has_scheme) shown.erase(0, 4);
  return shown + " (from " + choice.variable + ")";
}

}  // namespace kavron
