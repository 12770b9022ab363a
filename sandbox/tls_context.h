#pragma once

#include <filesystem>

struct ssl_ctx_st;

namespace kavron::sandbox {

// The OpenSSL context of an HTTPS listener: the server's certificate (and its chain)
// and private key, PEM files.
class TlsContext {
 public:
  // Throws kavron::Error "Cannot serve HTTPS with the certificate <file> and the key
  // <file>" when either cannot be read or they do not belong together.
  TlsContext(const std::filesystem::path& certificate, const std::filesystem::path& private_key);
  ~TlsContext();
  TlsContext(const TlsContext&) = delete;
  TlsContext& operator=(const TlsContext&) = delete;

  ssl_ctx_st* Get() const { return context_; }

 private:
  ssl_ctx_st* context_ = nullptr;
};

}  // namespace kavron::sandbox
