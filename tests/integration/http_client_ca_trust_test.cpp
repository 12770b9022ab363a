// Which certificate authorities a call trusts besides the system's: the extra CA bundle
// for every host, else the loopback bundle (the sandbox's own CA) for the loopback names
// only. Each URL's host:port is sent to the sandbox on 127.0.0.1, the certificate check
// staying the URL's.
#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "platform/http_client.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/network/test_certificates.h"

namespace kavron::testing {
namespace {

constexpr const char* kUntrusted = "SSL certificate problem: unable to get local issuer certificate";

TEST(HttpClientCaTrust, TheLoopbackBundleServesTheLoopbackNamesOnlyAndOnlyWithoutAnExtraBundle) {
  const TestCertificates& certificates = SharedTestCertificates();
  const std::string ca = certificates.CaFile().native();
  const std::string other_ca = certificates.UntrustedCaFile().native();
  const struct {
    const char* name;
    sandbox::TlsFiles tls;
    std::string host;
    std::string extra;
    std::string loopback;
    const char* message;  // "" for a call that gets through
  } cases[] = {
      {"127.0.0.1", certificates.Server(), "127.0.0.1", "", ca, ""},
      {"localhost", certificates.Server(), "localhost", "", ca, ""},
      {"localhost in capitals", certificates.Server(), "LOCALHOST", "", ca, ""},
      {"::1", certificates.Server(), "[::1]", "", ca, ""},
      {"another host", certificates.OtherHost(), TestCertificates::kOtherHost, "", ca, kUntrusted},
      {"another host, the CA as the extra bundle", certificates.OtherHost(), TestCertificates::kOtherHost, ca, "", ""},
      {"an extra bundle takes its place", certificates.Server(), "127.0.0.1", other_ca, ca, kUntrusted},
      {"a loopback bundle that is not there", certificates.Server(), "127.0.0.1", "", ca + ".missing", kUntrusted},
      {"neither", certificates.Server(), "127.0.0.1", "", "", kUntrusted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SandboxRunner sandbox(SandboxRunner::Serve::kHttps, c.tls);
    const std::string port = std::to_string(sandbox.HttpsPort());
    HttpClient http;
    http.SetExtraCaBundle(c.extra);
    http.SetLoopbackCaBundle(c.loopback);
    http.RedirectConnections(c.host + ":" + port, "127.0.0.1:" + port);
    const std::string url = "https://" + c.host + ":" + port + "/wswebservices/transact.asmx";
    try {
      EXPECT_EQ(http.Post(url, "", {}).status, 500) << "an empty body is a SOAP fault: the call got through";
      EXPECT_STREQ(c.message, "") << "the call got through";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace kavron::testing
