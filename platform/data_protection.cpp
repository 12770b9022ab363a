/*
 * Seals clear text into prefixed base64 and opens it again with one key, read from a file and kept
 * in memory after the first successful load. Sealing and key derivation may create the key file,
 * and throw when the key cannot be used; opening never creates it and hands the reason back as
 * text. Both rest on LoadKey, which checks the file before reading it. have_key_ is set only after
 * a full read, so a failed load is tried again at the next call.
 */
#include "platform/data_protection.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/error.h"
#include "platform/write_all.h"

namespace kavron {

namespace {

static_assert(crypto_secretbox_KEYBYTES == 32);
static_assert(crypto_kdf_KEYBYTES == 32 && crypto_kdf_CONTEXTBYTES == 8);
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

std::string ErrnoText(int error) { return std::strerror(error); }

// Creates every missing folder of path with mode 0700; empty text or why not.
std::string MakeFolders(const std::filesystem::path& path) {
  std::filesystem::path partial;
  // Grows the path one part at a time: /a/b tries /, /a and /a/b, and EEXIST lets those already
  // there pass.
  for (const auto& part : path) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot create the folder " + partial.native() + ": " + ErrnoText(errno);
    }
  }
  return {};
}

}  // namespace

DataProtection::DataProtection(std::filesystem::path key_folder) : key_folder_(std::move(key_folder)) {
  if (sodium_init() < 0) throw Error("The encryption library could not be initialised");
}

// sodium_memzero is not optimised away, as a plain clearing of a dying object could be.
DataProtection::~DataProtection() { sodium_memzero(key_.data(), key_.size()); }

std::string DataProtection::LoadKey(bool create) {
  if (have_key_) return {};
  const std::filesystem::path file = KeyFile();
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create) {
    if (std::string problem = MakeFolders(key_folder_); !problem.empty()) return problem;
    // Written in full under a name of its own, then linked into place: the key file
    // never exists half written, and of two programs creating it at once one wins.
    std::array<unsigned char, 32> fresh{};
    randombytes_buf(fresh.data(), fresh.size());
    const std::string temp = file.native() + ".new" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    // O_EXCL refuses a name that already exists, symbolic links included; mode 0600 keeps the key
    // private from its first byte.
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const int open_error = errno;
    bool ok =
        out >= 0 && WriteAll(out, {reinterpret_cast<const char*>(fresh.data()), fresh.size()}) && ::fsync(out) == 0;
    // close runs even after a failed write, so the descriptor does not leak, and its own failure
    // counts as well.
    ok = out >= 0 && ::close(out) == 0 && ok;
    sodium_memzero(fresh.data(), fresh.size());
    if (!ok) {
      const int error = out < 0 ? open_error : errno;
      ::unlink(temp.c_str());
      return "cannot create it: " + ErrnoText(error);
    }
    // EEXIST means another program linked its key first: this one is dropped and the open below
    // reads the winner's, so both use the same key.
    const bool linked = ::link(temp.c_str(), file.c_str()) == 0 || errno == EEXIST;
    const int link_error = errno;
    ::unlink(temp.c_str());
    if (!linked) return "cannot create it: " + ErrnoText(link_error);
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) return errno == ENOENT ? "there is no key file" : ErrnoText(errno);

  struct stat info {};
  std::string problem;
  // Asks about the open descriptor, not the name, so the file checked is the file read even if the
  // name is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    problem = ErrnoText(errno);
  } else if (!S_ISREG(info.st_mode)) {
    problem = "it is not a regular file";
  } else if (info.st_uid != ::geteuid()) {
    // Mask 077 holds the group and other bits: 0640 leaves 040 and is refused, 0600 leaves 0.
    problem = "it belongs to another user";
  } else if ((info.st_mode & 077) != 0) {
    problem = "other users may access it; make it private (chmod 600) or remove it";
  } else if (info.st_size != static_cast<off_t>(key_.size())) {
    problem = "it does not hold a key of " + std::to_string(key_.size()) + " bytes";
  } else {
    std::size_t got = 0;
    // read may give fewer bytes than asked for or be interrupted; 0 means the file ended early.
    while (got < key_.size()) {
      const ssize_t n = ::read(fd, key_.data() + got, key_.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got == key_.size())
      have_key_ = true;
    else
      problem = "it could not be read in full";
  }
  ::close(fd);
  return problem;
}

void DataProtection::NeedKey() {
  if (std::string problem = LoadKey(true); !problem.empty()) {
    throw Error("Cannot use the key file " + KeyFile().native() + ": " + problem);
  }
}

std::array<unsigned char, 32> DataProtection::DerivedKey(std::string_view purpose) {
  NeedKey();
  // A shorter purpose is padded with zeros and a longer one cut to 8 characters, so purposes that
  // share their first 8 get the same key.
  char context[crypto_kdf_CONTEXTBYTES] = {};
  purpose.copy(context, sizeof context);
  std::array<unsigned char, 32> derived{};
  // The subkey number stays 1, so purpose alone tells the derived keys apart; another number would
  // change them all.
  crypto_kdf_derive_from_key(derived.data(), derived.size(), 1, context, key_.data());
  return derived;
}

std::string DataProtection::Protect(std::string_view clear) {
  NeedKey();
  // Nonce (24 bytes), then tag (16) and cipher text as long as clear: 5 characters make 45 bytes.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size());
  unsigned char* nonce = sealed.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clear.data()),
                        clear.size(), nonce, key_.data());
  std::string encoded(sodium_base64_encoded_len(sealed.size(), kBase64), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), sealed.data(), sealed.size(), kBase64);
  encoded.pop_back();  // the terminating NUL
  return std::string(kPrefix) + encoded;
}

bool DataProtection::IsProtected(std::string_view stored) { return stored.starts_with(kPrefix); }

std::optional<std::string> DataProtection::Unprotect(std::string_view stored, std::string* problem) {
  if (!IsProtected(stored)) return std::string(stored);
  const auto cannot = [problem](std::string why) -> std::optional<std::string> {
    if (problem != nullptr) *problem = std::move(why);
    return std::nullopt;
  };
  if (std::string key_problem = LoadKey(false); !key_problem.empty()) return cannot(std::move(key_problem));
  const std::string_view encoded = stored.substr(kPrefix.size());
  // Enough for any valid input: 60 characters get 48 bytes of room and decode to at most 45.
  std::vector<unsigned char> sealed(encoded.size() / 4 * 3 + 3);
  std::size_t size = 0;
  // Without an end pointer, trailing characters that are not base64 fail the decoding. The size
  // test keeps the subtractions below from wrapping around.
  if (sodium_base642bin(sealed.data(), sealed.size(), encoded.data(), encoded.size(), nullptr, &size, nullptr,
                        kBase64) != 0 ||
      size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return cannot("the stored value is damaged");
  }
  const unsigned char* nonce = sealed.data();
  std::string clear(size - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // A value damaged inside its cipher text fails the same check: the two cannot be told apart.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 size - crypto_secretbox_NONCEBYTES, nonce, key_.data()) != 0) {
    return cannot("it holds another key than the one the value was protected with (or the value is damaged)");
  }
  return clear;
}

}  // namespace kavron
