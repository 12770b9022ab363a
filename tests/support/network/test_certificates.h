#pragma once

#include <openssl/ssl.h>

#include <filesystem>
#include <string>

#include "sandbox/sandbox_server.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {

// Certificates for HTTPS tests, generated with OpenSSL's API into a temporary folder:
// a test CA and three server certificates with their keys.
class TestCertificates {
 public:
  static constexpr const char* kOtherHost = "other-host.kavron.test";

  TestCertificates();

  // The test CA: trust it (the client's extra CA bundle) to accept Server and OtherHost.
  std::filesystem::path CaFile() const { return folder_ / "ca.pem"; }
  // For 127.0.0.1, ::1 and localhost, signed by the test CA.
  sandbox::TlsFiles Server() const { return Files("server"); }
  // For kOtherHost only, signed by the test CA: fails the host name check on loopback.
  sandbox::TlsFiles OtherHost() const { return Files("other-host"); }
  // For 127.0.0.1, ::1 and localhost, signed by another CA that CaFile does not hold.
  sandbox::TlsFiles Untrusted() const { return Files("untrusted"); }
  // That other CA, for a test that wants to trust it after all.
  std::filesystem::path UntrustedCaFile() const { return folder_ / "untrusted-ca.pem"; }

 private:
  sandbox::TlsFiles Files(const std::string& name) const {
    return {folder_ / (name + ".pem"), folder_ / (name + ".key")};
  }

  TempFolder folder_;
};

// One set per test program, made on first use.
const TestCertificates& SharedTestCertificates();

// A new TLS server context that presents SharedTestCertificates().Server(), for peers
// of our own; the caller frees it. Throws, naming the peer, when it cannot be made.
SSL_CTX* ServerTlsContext(const std::string& peer);

}  // namespace kavron::testing
