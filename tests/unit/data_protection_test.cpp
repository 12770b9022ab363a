/*
 * Checks that text turned into a prefixed, keyed form comes back unchanged, and that a damaged
 * value or an unfit key file yields no text. Protect makes the key file when there is none, while
 * Unprotect reads it without creating one; faced with an unfit key, Unprotect answers std::nullopt
 * and Protect throws Error. The tests work in temporary folders and build further DataProtection
 * objects over the same folder, so that the key has to come from disk.
 */
#include "platform/data_protection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/error.h"
#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

using testing::EntriesIn;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

namespace fs = std::filesystem;

TEST(DataProtection, RoundTripWithPrefix) {
  TempFolder folder;
  DataProtection protection(folder / "keys");
  // The length 5 keeps the leading zero byte; without it the constructor would stop there and give
  // an empty string.
  for (const std::string& clear :
       {std::string("secret"), std::string("p&ss<word>"), std::string("\0bin\xff", 5), std::string()}) {
    SCOPED_TRACE(clear);
    const std::string stored = protection.Protect(clear);
    EXPECT_TRUE(stored.starts_with("kvp1:"));
    EXPECT_TRUE(DataProtection::IsProtected(stored));
    // Searching for an empty string gives position 0, not npos, so this check can hold for
    // non-empty text only.
    if (!clear.empty()) {
      EXPECT_EQ(stored.find(clear), std::string::npos);
    }
    EXPECT_EQ(protection.Unprotect(stored), clear);
    // A second object over the same folder reads the same key from the file.
    DataProtection again(folder / "keys");
    EXPECT_EQ(again.Unprotect(stored), clear);
  }
}

TEST(DataProtection, FreshNonceForEveryValue) {
  TempFolder folder;
  DataProtection protection(folder.Path());
  const std::string first = protection.Protect("same");
  const std::string second = protection.Protect("same");
  EXPECT_NE(first, second);
  // "kvp1:" takes 5 characters and the next 32 base64 characters carry 24 bytes (32 * 6 / 8), so
  // the values must differ there and not merely further on.
  EXPECT_NE(first.substr(0, 5 + 32), second.substr(0, 5 + 32));  // the nonce opens the value
}

TEST(DataProtection, ClearValuesPassAsTheyAre) {
  TempFolder folder;
  DataProtection protection(folder.Path());
  // The prefix counts only in lower case and from the very first character, so a capital "KVP1:"
  // or a leading blank leaves the text clear.
  for (const char* clear : {"", "secret", "KVP1:upper case is no prefix", " kvp1:"}) {
    SCOPED_TRACE(clear);
    EXPECT_FALSE(DataProtection::IsProtected(clear));
    EXPECT_EQ(protection.Unprotect(clear), clear);
  }
  EXPECT_FALSE(fs::exists(protection.KeyFile())) << "reading created a key";
}

TEST(DataProtection, KeyFileIsPrivateFromTheStart) {
  TempFolder folder;
  ::umask(0);  // even with nothing masked
  DataProtection protection(folder / "share" / "kavron");
  // Protect has to make the missing parent folders as well as the key. With the umask at 0, a mode
  // asked for too widely would show in the checks below.
  protection.Protect("x");
  ::umask(022);
  EXPECT_EQ(protection.KeyFile(), folder / "share" / "kavron" / "secret.key");
  EXPECT_EQ(fs::status(protection.KeyFile()).permissions(), fs::perms(0600));
  EXPECT_EQ(fs::status(folder / "share" / "kavron").permissions(), fs::perms(0700));
  EXPECT_EQ(fs::file_size(protection.KeyFile()), 32u);
  // A single entry means that no helper file stays behind beside the key.
  EXPECT_EQ(EntriesIn(folder / "share" / "kavron"), 1u);
}

TEST(DataProtection, CannotUnprotectIsReported) {
  TempFolder folder;
  DataProtection mine(folder / "mine");
  DataProtection theirs(folder / "theirs");
  const std::string stored = mine.Protect("secret");
  std::string tampered = stored;
  // Index 10 lies past the five characters of the prefix. Trading 'A' and 'B' is sure to change
  // the character yet keeps it valid base64, so the value still decodes and must be refused for
  // its content.
  tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
  struct Case {
    const char* what;
    DataProtection* protection;
    std::string stored;
  } cases[] = {
      {"another user's key", &theirs, stored}, {"damaged cipher text", &mine, tampered},
      {"not base64", &mine, "kvp1:***"},       {"too short", &mine, "kvp1:AAAA"},
      {"prefix only", &mine, "kvp1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // "AAAA" decodes to 3 bytes, fewer than the nonce alone needs. Bad input of this kind gives no
    // value and no exception.
    EXPECT_EQ(c.protection->Unprotect(c.stored), std::nullopt);
  }
  EXPECT_FALSE(fs::exists(theirs.KeyFile())) << "unprotecting created a key";
}

// A protected value whose key file is missing, cut short, a folder, or holds random bytes
// in place of the key it was protected with cannot be unprotected, and says why.
TEST(DataProtection, AValueThatCannotBeUnprotectedSaysWhy) {
  TempFolder folder;
  std::string stored;
  std::string key_bytes;
  {
    DataProtection protection(folder.Path());
    stored = protection.Protect("secret");
    key_bytes = ReadFileBytes(folder / "secret.key");
  }
  const fs::path key = folder / "secret.key";
  const struct {
    const char* what;
    std::function<void()> spoil;
    std::string stored;
    const char* problem;
  } cases[] = {
      {"the key file missing", [&] { fs::remove(key); }, stored, "there is no key file"},
      {"the key file cut short", [&] { WriteFileBytes(key, key_bytes.substr(0, 31)); }, stored,
       "it does not hold a key of 32 bytes"},
      {"a folder in its place",
       [&] {
         fs::remove(key);
         fs::create_directory(key);
       },
       stored, "it is not a regular file"},
      {"random bytes in it", [&] { WriteFileBytes(key, std::string(32, '\x5a')); }, stored,
       "it holds another key than the one the value was protected with (or the value is damaged)"},
      {"the value damaged", [] {}, "kvp1:AAAA", "the stored value is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left a folder here, or nothing; remove_all copes with both, so each
    // case starts from the good key.
    fs::remove_all(key);
    WriteFileBytes(key, key_bytes);
    fs::permissions(key, fs::perms(0600));
    c.spoil();
    // A mode open to others would be reported ahead of the content. The check skips a missing
    // file, for which permissions would throw, and a folder.
    if (fs::is_regular_file(key)) fs::permissions(key, fs::perms(0600));
    DataProtection protection(folder.Path());
    std::string problem;
    EXPECT_EQ(protection.Unprotect(c.stored, &problem), std::nullopt);
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(DataProtection, UnfitKeyFileIsNotUsed) {
  TempFolder folder;
  std::string stored;
  {
    DataProtection protection(folder.Path());
    stored = protection.Protect("secret");
  }
  const fs::path key = folder / "secret.key";
  const std::string expected_prefix = "Cannot use the key file " + key.native() + ": ";

  // The key bytes stay good; only the group's read right makes the file unfit.
  fs::permissions(key, fs::perms(0640));
  DataProtection group_readable(folder.Path());
  EXPECT_EQ(group_readable.Unprotect(stored), std::nullopt);
  try {
    // Protect must throw here and not put a new key in place, which would leave values stored
    // under the old one unreadable.
    group_readable.Protect("new");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              expected_prefix + "other users may access it; make it private (chmod 600) or remove it");
  }

  fs::permissions(key, fs::perms(0600));
  // The mode is private again, so the length, 16 bytes in place of 32, is the only thing wrong.
  WriteFileBytes(key, ReadFileBytes(key).substr(0, 16));
  DataProtection short_key(folder.Path());
  EXPECT_EQ(short_key.Unprotect(stored), std::nullopt);
  EXPECT_THROW(short_key.Protect("new"), Error);
}

}  // namespace
}  // namespace kavron
