// The proxy the environment names for a URL, by libcurl's rules for its variables.
#include "platform/proxy_environment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kavron {
namespace {

// The map tells an unset variable, which has no key, from one set to an empty string, which has a
// key and the value "".
struct Case {
  const char* name;
  std::map<std::string, std::string> environment;
  const char* url;
  const char* proxy;     // "" for none
  const char* variable;  // "" for none
};

TEST(ProxyEnvironment, TheVariablesInTheOrderLibcurlReadsThem) {
  const Case cases[] = {
      {"nothing set", {}, "https://gw.example/x", "", ""},
      {"https_proxy for https", {{"https_proxy", "http://p:1"}}, "https://gw.example/x", "http://p:1", "https_proxy"},
      {"HTTPS_PROXY when https_proxy is not set",
       {{"HTTPS_PROXY", "p:2"}},
       "https://gw.example/x",
       "p:2",
       "HTTPS_PROXY"},
      {"https_proxy before HTTPS_PROXY",
       {{"https_proxy", "p:1"}, {"HTTPS_PROXY", "p:2"}},
       "https://gw.example/",
       "p:1",
       "https_proxy"},
      {"http_proxy for http", {{"http_proxy", "p:3"}}, "http://gw.example/x", "p:3", "http_proxy"},
      {"HTTP_PROXY never", {{"HTTP_PROXY", "p:4"}}, "http://gw.example/x", "", ""},
      {"HTTP_PROXY never, all_proxy then",
       {{"HTTP_PROXY", "p:4"}, {"all_proxy", "p:5"}},
       "http://gw.example/",
       "p:5",
       "all_proxy"},
      {"http_proxy not for https", {{"http_proxy", "p:3"}}, "https://gw.example/x", "", ""},
      {"all_proxy for both", {{"all_proxy", "socks5://p:6"}}, "HTTPS://gw.example/x", "socks5://p:6", "all_proxy"},
      {"ALL_PROXY last", {{"ALL_PROXY", "p:7"}}, "https://gw.example/x", "p:7", "ALL_PROXY"},
      {"the scheme's own before all_proxy",
       {{"all_proxy", "p:5"}, {"https_proxy", "p:1"}},
       "https://gw.example/",
       "p:1",
       "https_proxy"},
      {"set empty: none, and no fallback", {{"https_proxy", ""}, {"all_proxy", "p:5"}}, "https://gw.example/", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands in for the process environment, so no real variable can affect the result. It returns
    // nullptr for a missing key and a pointer to "" for an empty value; the "set empty" case needs
    // both answers, as an empty https_proxy must stop the search before all_proxy. The pointer
    // refers into c.environment, which outlives the call.
    const ProxyChoice choice = ProxyFromEnvironment(c.url, [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(choice.proxy, c.proxy);
    // The variable is compared as well because the proxy text alone does not show where it came
    // from; with no proxy chosen it is empty too.
    EXPECT_EQ(choice.variable, c.variable);
  }
}

// no_proxy lists hosts as the URL writes them: no name is looked up.
TEST(ProxyEnvironment, NoProxyMatchesTheHostAsWritten) {
  const struct {
    const char* no_proxy;
    const char* url;
    // True when the list takes the URL's host out of proxying, so that the expected proxy is
    // empty.
    bool direct;
  } cases[] = {
      {"*", "https://gw.example/x", true},
      {"gw.example", "https://gw.example/x", true},
      {"GW.Example.", "https://gw.example./x", true},
      {"example", "https://gw.example/x", true},
      {".example", "https://gw.example:8443/x", true},
      {"w.example", "https://gw.example/x", false},  // not at a dot
      {"other.test, gw.example", "https://gw.example/x", true},
      {"other.test gw.example", "https://gw.example/x", true},
      {"other.test,,", "https://gw.example/x", false},
      {"localhost", "https://127.0.0.1:18443/x", false},
      {"127.0.0.1", "https://localhost:18443/x", false},
      {"127.0.0.1", "https://127.0.0.1:18443/x", true},
      {"127.0.0.0/8", "https://127.1.2.3/x", true},
      {"10.0.0.0/8", "https://127.1.2.3/x", false},
      {"::1", "https://[::1]:18443/x", true},
      {"fd00::/8", "https://[fd12::1]/x", true},
      {"fd00::/8", "https://[fe80::1]/x", false},
      {"gw.example", "https://user:pw@gw.example/x", true},
      {"", "https://gw.example/x", false},
      {"*,other", "https://gw.example/x", false},  // "*" only alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.no_proxy) + " / " + c.url);
    // Each list is offered under one spelling at a time, so both names have to work on their own.
    for (const char* variable : {"no_proxy", "NO_PROXY"}) {
      const ProxyChoice choice = ProxyFromEnvironment(c.url, [&](const char* name) -> const char* {
        // Wrapping name in std::string compares the characters; comparing the two pointers would
        // compare addresses.
        if (std::string(name) == variable) return c.no_proxy;
        // all_proxy serves every URL in the table whatever its scheme, so an empty result can only
        // come from the no_proxy list.
        if (std::string(name) == "all_proxy") return "http://p:1";
        return nullptr;
      });
      // The trace above carries the list and the URL but not the spelling, so the variable is
      // added to the failure message.
      EXPECT_EQ(choice.proxy, c.direct ? "" : "http://p:1") << variable;
    }
  }
}

TEST(ProxyEnvironment, DescriptionNamesTheVariableAndHidesAPassword) {
  EXPECT_EQ(DescribeProxy({"http://127.0.0.1:3128", "https_proxy"}), "http://127.0.0.1:3128 (from https_proxy)");
  // The mask has eight asterisks for the six characters of "s3cret", so its length does not give
  // away that of the password. The user name and the host stay readable.
  EXPECT_EQ(DescribeProxy({"http://me:s3cret@p:3128", "all_proxy"}), "http://me:********@p:3128 (from all_proxy)");
  // A proxy written without a scheme has its password masked as well.
  EXPECT_EQ(DescribeProxy({"me:s3cret@p:3128", "HTTPS_PROXY"}), "me:********@p:3128 (from HTTPS_PROXY)");
}

}  // namespace
}  // namespace kavron
