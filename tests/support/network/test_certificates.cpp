#include "tests/support/network/test_certificates.h"

#include "sandbox/certificates.h"

namespace kavron::testing {

namespace {

const std::vector<std::string> kLoopbackNames = {"127.0.0.1", "::1", "localhost"};

}  // namespace

TestCertificates::TestCertificates() {
  const sandbox::PemCertificate ca = sandbox::MakeCertificateAuthority("Kavron Test CA");
  const sandbox::PemCertificate other_ca = sandbox::MakeCertificateAuthority("Kavron Untrusted Test CA");
  const auto write = [&](const std::string& name, const sandbox::PemCertificate& pem) {
    const sandbox::TlsFiles files = Files(name);
    WriteFileBytes(files.certificate, pem.certificate);
    WriteFileBytes(files.private_key, pem.private_key);
  };
  WriteFileBytes(CaFile(), ca.certificate);
  WriteFileBytes(UntrustedCaFile(), other_ca.certificate);
  write("server", sandbox::MakeServerCertificate(ca, kLoopbackNames));
  write("other-host", sandbox::MakeServerCertificate(ca, {kOtherHost}));
  write("untrusted", sandbox::MakeServerCertificate(other_ca, kLoopbackNames));
}

const TestCertificates& SharedTestCertificates() {
  static const TestCertificates certificates;
  return certificates;
}

}  // namespace kavron::testing
