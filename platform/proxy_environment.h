#pragma once

#include <functional>
#include <string>
#include <string_view>

// The proxy a call goes through, as the standard environment variables choose it, by
// the rules libcurl applies to them: the HTTP client decides once, hands libcurl the
// answer, and so can name the proxy when a call through it fails.
namespace kavron {

struct ProxyChoice {
  std::string proxy;     // as the variable gives it ("http://proxy:3128"); "" for none
  std::string variable;  // the variable that gave it ("https_proxy"); "" for none
};

// An environment variable's value; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The proxy for url: none when no_proxy (else NO_PROXY) is "*" or lists the URL's host;
// else <scheme>_proxy (for https also HTTPS_PROXY; for http only the lower-case
// http_proxy, never HTTP_PROXY, which a CGI request could set), else all_proxy, else
// ALL_PROXY. The first variable set decides, even when set empty (then: none).
//
// no_proxy holds entries separated by commas or blanks, matched against the host as the
// URL writes it (no name is looked up: "localhost" does not cover 127.0.0.1): a host
// name matches an entry equal to it or one it ends with after a dot ("example.com" and
// ".example.com" both cover "www.example.com"), letter case and a trailing dot ignored;
// an IP address matches an entry equal to it, or a network written "10.0.0.0/8" or
// "fd00::/8" that holds it.
ProxyChoice ProxyFromEnvironment(std::string_view url, const EnvironmentLookup& lookup);

// The same with the process's environment.
ProxyChoice ProxyFromEnvironment(std::string_view url);

// "http://proxy:3128 (from https_proxy)", a password in the proxy's user part as eight
// asterisks.
std::string DescribeProxy(const ProxyChoice& choice);

}  // namespace kavron
