/*
 * Builds an OpenSSL server context for TLS 1.2 and later from two PEM files, or throws, so an
 * object that exists holds a matching certificate and key.
 */
#include "sandbox/tls_context.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include "platform/error.h"

namespace kavron::sandbox {

TlsContext::TlsContext(const std::filesystem::path& certificate, const std::filesystem::path& private_key)
    : context_(SSL_CTX_new(TLS_server_method())) {
  const bool usable = context_ != nullptr && SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION) == 1 &&
                      SSL_CTX_use_certificate_chain_file(context_, certificate.c_str()) == 1 &&
                      SSL_CTX_use_PrivateKey_file(context_, private_key.c_str(), SSL_FILETYPE_PEM) == 1 &&
                      SSL_CTX_check_private_key(context_) == 1;
  // Failed calls leave entries in the thread's OpenSSL error queue, which would confuse a later
  // SSL_get_error on that thread.
  ERR_clear_error();
  if (!usable) {
    // The destructor does not run when a constructor throws, so the context is freed here.
    SSL_CTX_free(context_);
    throw Error("Cannot serve HTTPS with the certificate " + certificate.native() + " and the key " +
                private_key.native());
  }
  // A write that WANT_WRITE interrupted is retried from where the text then stands.
  SSL_CTX_set_mode(context_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
}

TlsContext::~TlsContext() { SSL_CTX_free(context_); }

}  // namespace kavron::sandbox
