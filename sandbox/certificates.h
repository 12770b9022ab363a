#pragma once

#include <string>
#include <vector>

// Certificates made with OpenSSL's API: a certificate authority and server certificates
// it signs, as PEM texts. EC P-256 keys, SHA-256 signatures.
namespace kavron::sandbox {

struct PemCertificate {
  std::string certificate;  // "-----BEGIN CERTIFICATE-----..."
  std::string private_key;  // unencrypted PKCS#8, "-----BEGIN PRIVATE KEY-----..."
};

// A self-signed CA certificate (CA:TRUE, may sign certificates), valid for ten years
// from an hour ago. Throws kavron::Error when OpenSSL fails.
PemCertificate MakeCertificateAuthority(const std::string& common_name);

// A server certificate signed by ca, valid for 825 days from an hour ago, for the given
// names: IP literals ("127.0.0.1", "::1") become IP address entries of its subject
// alternative names, the others DNS names. Its common name is the first name. Throws
// kavron::Error when OpenSSL fails or ca cannot be read.
PemCertificate MakeServerCertificate(const PemCertificate& ca, const std::vector<std::string>& names);

}  // namespace kavron::sandbox
