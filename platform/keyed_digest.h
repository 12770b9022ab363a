#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace kavron {

// Digests of texts under a secret key (keyed BLAKE2b of 128 bits), written as 32
// lowercase hexadecimal digits: equal texts give equal digests, and without the key a
// digest tells nothing of its text, not even of a short one that could be guessed (a
// card number with its expiry and amount).
class KeyedDigest {
 public:
  explicit KeyedDigest(const std::array<unsigned char, 32>& key);
  ~KeyedDigest();
  KeyedDigest(const KeyedDigest&) = delete;
  KeyedDigest& operator=(const KeyedDigest&) = delete;

  std::string Hex(std::string_view text) const;
  // The digest of the text that produce hands to the function it is given, piece by
  // piece: the same as Hex of the pieces joined, without joining them.
  std::string Hex(const std::function<void(const std::function<void(std::string_view)>&)>& produce) const;

 private:
  std::array<unsigned char, 32> key_;
};

// The unkeyed digest of text (BLAKE2b of 128 bits) in the same form: for names made of
// what is no secret, such as a file's path.
std::string PlainDigestHex(std::string_view text);

}  // namespace kavron
