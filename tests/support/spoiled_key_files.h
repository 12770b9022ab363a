#pragma once

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace kavron::testing {

// The ways the user's key file can be spoiled after values were protected with it, each
// with the reason data protection then gives.
struct KeyFileSpoil {
  const char* what;
  void (*spoil)(const std::filesystem::path& key_file, const std::string& key_bytes);
  const char* reason;
};

inline const KeyFileSpoil kKeyFileSpoils[] = {
    {"the key file missing",
     [](const std::filesystem::path& file, const std::string&) { std::filesystem::remove(file); },
     "there is no key file"},
    {"the key file cut short",
     [](const std::filesystem::path& file, const std::string& bytes) { WriteFileBytes(file, bytes.substr(0, 20)); },
     "it does not hold a key of 32 bytes"},
    {"a folder in its place",
     [](const std::filesystem::path& file, const std::string&) {
       std::filesystem::remove(file);
       std::filesystem::create_directory(file);
     },
     "it is not a regular file"},
    {"random bytes in it",
     [](const std::filesystem::path& file, const std::string&) { WriteFileBytes(file, std::string(32, '\x17')); },
     "it holds another key than the one the value was protected with (or the value is damaged)"},
};

// The key file written back as it was made: its bytes, mode 0600.
inline void RestoreKeyFile(const std::filesystem::path& key_file, const std::string& key_bytes) {
  std::filesystem::remove_all(key_file);
  WriteFileBytes(key_file, key_bytes);
  std::filesystem::permissions(key_file, std::filesystem::perms(0600));
}

// The key file as it was made, then spoiled.
inline void SpoilKeyFile(const KeyFileSpoil& spoil, const std::filesystem::path& key_file,
                         const std::string& key_bytes) {
  RestoreKeyFile(key_file, key_bytes);
  spoil.spoil(key_file, key_bytes);
  if (std::filesystem::is_regular_file(key_file)) {
    std::filesystem::permissions(key_file, std::filesystem::perms(0600));
  }
}

}  // namespace kavron::testing
