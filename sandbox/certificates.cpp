#include "sandbox/certificates.h"

#include <arpa/inet.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

#include "platform/error.h"

namespace kavron::sandbox {

namespace {

template <auto Free>
struct Deleter {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using BigNumber = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

constexpr long kHour = 3600;

[[noreturn]] void Fail(const std::string& what) {
  std::string message = "Cannot " + what;
  const unsigned long code = ERR_get_error();
  if (code != 0) {
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    message += ": ";
    message += text;
  }
  ERR_clear_error();
  throw Error(message);
}

void Check(int ok, const std::string& what) {
  if (ok != 1) Fail(what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  if (!key) Fail("generate a key");
  return key;
}

bool IsIpLiteral(const std::string& name) {
  unsigned char address[16];
  return inet_pton(AF_INET, name.c_str(), address) == 1 || inet_pton(AF_INET6, name.c_str(), address) == 1;
}

// A certificate with a random serial, the given subject, valid from an hour ago for days.
Certificate NewCertificate(const std::string& common_name, long days) {
  Certificate cert(X509_new());
  if (!cert) Fail("create a certificate");
  Check(X509_set_version(cert.get(), 2), "set the certificate version");

  BigNumber serial(BN_new());
  if (!serial || BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1 ||
      BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get())) == nullptr) {
    Fail("make a serial number");
  }
  if (X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kHour) == nullptr ||
      X509_time_adj_ex(X509_getm_notAfter(cert.get()), static_cast<int>(days), -kHour, nullptr) == nullptr) {
    Fail("set the validity period");
  }
  X509_NAME* subject = X509_get_subject_name(cert.get());
  const auto add = [&](const char* field, const std::string& value) {
    Check(X509_NAME_add_entry_by_txt(subject, field, MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0),
          "set the subject name");
  };
  add("O", "Kavron Sandbox");
  add("CN", common_name);
  return cert;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
  if (!extension) Fail("make the certificate extension " + value);
  Check(X509_add_ext(cert, extension.get(), -1), "add the certificate extension " + value);
}

PemCertificate Sign(X509* cert, EVP_PKEY* subject_key, EVP_PKEY* issuer_key) {
  if (X509_sign(cert, issuer_key, EVP_sha256()) <= 0) Fail("sign the certificate");

  PemCertificate pem;
  Bio cert_out(BIO_new(BIO_s_mem()));
  Bio key_out(BIO_new(BIO_s_mem()));
  if (!cert_out || !key_out || PEM_write_bio_X509(cert_out.get(), cert) != 1 ||
      PEM_write_bio_PrivateKey(key_out.get(), subject_key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    Fail("write the certificate as PEM");
  }
  const auto text = [](BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
  };
  pem.certificate = text(cert_out.get());
  pem.private_key = text(key_out.get());
  return pem;
}

Bio ReadOnlyBio(const std::string& text) {
  Bio bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
  if (!bio) Fail("read PEM text");
  return bio;
}

}  // namespace

PemCertificate MakeCertificateAuthority(const std::string& common_name) {
  const Key key = NewKey();
  const Certificate cert = NewCertificate(common_name, 3650);
  Check(X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get())), "set the issuer name");
  Check(X509_set_pubkey(cert.get(), key.get()), "set the certificate's key");
  AddExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
  return Sign(cert.get(), key.get(), key.get());
}

PemCertificate MakeServerCertificate(const PemCertificate& ca, const std::vector<std::string>& names) {
  if (names.empty()) throw Error("A server certificate needs at least one name");
  const Bio ca_cert_in = ReadOnlyBio(ca.certificate);
  const Certificate ca_cert(PEM_read_bio_X509(ca_cert_in.get(), nullptr, nullptr, nullptr));
  const Bio ca_key_in = ReadOnlyBio(ca.private_key);
  const Key ca_key(PEM_read_bio_PrivateKey(ca_key_in.get(), nullptr, nullptr, nullptr));
  if (!ca_cert || !ca_key) Fail("read the certificate authority");

  const Key key = NewKey();
  const Certificate cert = NewCertificate(names.front(), 825);
  Check(X509_set_issuer_name(cert.get(), X509_get_subject_name(ca_cert.get())), "set the issuer name");
  Check(X509_set_pubkey(cert.get(), key.get()), "set the certificate's key");

  std::string alt_names;
  for (const std::string& name : names) {
    if (!alt_names.empty()) alt_names += ',';
    alt_names += (IsIpLiteral(name) ? "IP:" : "DNS:") + name;
  }
  AddExtension(cert.get(), ca_cert.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert.get(), ca_cert.get(), NID_key_usage, "critical,digitalSignature");
  AddExtension(cert.get(), ca_cert.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(cert.get(), ca_cert.get(), NID_subject_alt_name, alt_names);
  AddExtension(cert.get(), ca_cert.get(), NID_subject_key_identifier, "hash");
  AddExtension(cert.get(), ca_cert.get(), NID_authority_key_identifier, "keyid:always");
  return Sign(cert.get(), key.get(), ca_key.get());
}

}  // namespace kavron::sandbox
