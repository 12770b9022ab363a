/*
 * Makes two certificate authorities and three server certificates on construction and writes them
 * as PEM files into the object's temporary folder. SharedTestCertificates() keeps one such set for
 * the whole program, and ServerTlsContext() loads its server pair into a new OpenSSL context. The
 * files go with the object, so a path taken from a set is good only while that set lives.
 */
#include "tests/support/network/test_certificates.h"

#include <stdexcept>

#include "sandbox/certificates.h"

namespace kavron::testing {

namespace {

const std::vector<std::string> kLoopbackNames = {"127.0.0.1", "::1", "localhost"};

}  // namespace

TestCertificates::TestCertificates() {
  const sandbox::PemCertificate ca = sandbox::MakeCertificateAuthority("Kavron Test CA");
  const sandbox::PemCertificate other_ca = sandbox::MakeCertificateAuthority("Kavron Untrusted Test CA");
  // The name given here must match the one its accessor passes to Files(): "server" becomes
  // server.pem and server.key, which Server() returns.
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
  // A local static is built once even when several threads come here first; if the constructor
  // throws, the next call tries again.
  static const TestCertificates certificates;
  return certificates;
}

SSL_CTX* ServerTlsContext(const std::string& peer) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  const sandbox::TlsFiles files = SharedTestCertificates().Server();
  // The null test stands first so that neither load gets a null context; SSL_CTX_free() accepts
  // null, so one branch cleans up after each of these failures.
  if (context == nullptr || SSL_CTX_use_certificate_chain_file(context, files.certificate.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, files.private_key.c_str(), SSL_FILETYPE_PEM) != 1) {
    SSL_CTX_free(context);
    throw std::runtime_error(peer + " cannot load its certificate");
  }
  return context;
}

}  // namespace kavron::testing
