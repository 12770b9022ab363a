/*
 * Computes BLAKE2b digests with libsodium and returns them as hexadecimal text, from a whole text
 * or from pieces fed one after another. The constructor and PlainDigestHex each run sodium_init
 * before hashing. The key is copied into the object and wiped when it is destroyed.
 */
#include "platform/keyed_digest.h"

#include <sodium.h>

#include "platform/error.h"

namespace kavron {
namespace {

constexpr std::size_t kDigestBytes = 16;

std::string HexOf(const unsigned char (&digest)[kDigestBytes]) {
  // One more than the 32 digits, for the terminating NUL that sodium_bin2hex writes.
  char hex[2 * kDigestBytes + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return std::string(hex, 2 * kDigestBytes);
}

std::string DigestHex(std::string_view text, const unsigned char* key, std::size_t key_size) {
  unsigned char digest[kDigestBytes];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(text.data()), text.size(), key,
                     key_size);
  return HexOf(digest);
}

}  // namespace

KeyedDigest::KeyedDigest(const std::array<unsigned char, 32>& key) : key_(key) {
  if (sodium_init() < 0) throw Error("The encryption library could not be initialised");
}

// Unlike a plain memset, sodium_memzero is not optimised away as a dead store.
KeyedDigest::~KeyedDigest() { sodium_memzero(key_.data(), key_.size()); }

std::string KeyedDigest::Hex(std::string_view text) const { return DigestHex(text, key_.data(), key_.size()); }

std::string KeyedDigest::Hex(const std::function<void(const std::function<void(std::string_view)>&)>& produce) const {
  crypto_generichash_state state;
  crypto_generichash_init(&state, key_.data(), key_.size(), kDigestBytes);
  // The function handed out refers to the local state, so produce must not keep it for use after
  // returning.
  produce([&state](std::string_view piece) {
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
  });
  unsigned char digest[kDigestBytes];
  crypto_generichash_final(&state, digest, sizeof digest);
  return HexOf(digest);
}

std::string PlainDigestHex(std::string_view text) {
  if (sodium_init() < 0) throw Error("The encryption library could not be initialised");
  return DigestHex(text, nullptr, 0);
}

}  // namespace kavron
