#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavron {

// Protects passwords and keys at rest with a per-user secret key (libsodium secretbox:
// XSalsa20-Poly1305, a fresh random nonce for every value).
//
// A protected value is written as "kvp1:" followed by the base64 of nonce and cipher
// text; a value without that prefix is clear text. The key is 32 random bytes in the
// file "secret.key" of the key folder, created on first Protect with mode 0600 (the
// folder, if missing, with 0700). A key file that is not a regular file of the
// current user, that group or others may access, or that is not exactly 32 bytes
// long is never used.
class DataProtection {
 public:
  static constexpr std::string_view kPrefix = "kvp1:";

  // Tests pass a folder of their own; the programs pass UserDataFolder()
  // (platform/user_folders.h).
  explicit DataProtection(std::filesystem::path key_folder);
  ~DataProtection();
  DataProtection(const DataProtection&) = delete;
  DataProtection& operator=(const DataProtection&) = delete;

  // The protected form of clear. Creates the key file when there is none. Throws
  // kavron::Error when the key file cannot be created or is not fit for use (the
  // message names the file and the reason).
  std::string Protect(std::string_view clear);

  // True when stored carries the prefix of a protected value.
  static bool IsProtected(std::string_view stored);

  // The clear text of stored: a value without the prefix as it is; a protected value
  // unprotected with this user's key. std::nullopt when a protected value cannot be
  // unprotected, and then, when problem is given, why: the key file's fault ("there is
  // no key file", "it is not a regular file", "it does not hold a key of 32 bytes", ...),
  // "it holds another key than the one the value was protected with (or the value is
  // damaged)" (another user's key, a key made anew) or "the stored value is damaged".
  // Never creates a key file and never throws.
  std::optional<std::string> Unprotect(std::string_view stored, std::string* problem = nullptr);

  // A key of 32 bytes for purpose (8 characters), derived from this user's key, which
  // is created when there is none: the same for as long as the key file lasts, and
  // telling nothing of that key or of the keys of other purposes. Throws kavron::Error
  // as Protect does.
  std::array<unsigned char, 32> DerivedKey(std::string_view purpose);

  std::filesystem::path KeyFile() const { return key_folder_ / "secret.key"; }

 private:
  // Loads the key file into key_ (creating it when create is true); returns an empty
  // text on success, else why the key cannot be used.
  std::string LoadKey(bool create);
  // LoadKey(true), throwing kavron::Error naming the key file when the key cannot be used.
  void NeedKey();

  std::filesystem::path key_folder_;
  std::array<unsigned char, 32> key_{};
  bool have_key_ = false;
};

}  // namespace kavron
