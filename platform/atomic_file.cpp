#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/file_error.h"
#include "platform/write_all.h"

namespace kavron {
namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;
// Room left in a file name for the temporary file's own prefix and suffix.
constexpr std::size_t kNameKept = 200;

// The file that path leads to: path itself unless it is a symbolic link, else the end
// of the chain of links (which need not exist yet). Sets error to ELOOP and returns ""
// when the chain does not end.
std::filesystem::path FollowLinks(const std::filesystem::path& path, int& error) {
  std::filesystem::path current = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::error_code failure;
    const std::filesystem::path target = std::filesystem::read_symlink(current, failure);
    if (failure) {
      error = failure.value();
      return {};
    }
    // A relative link is read from the folder that holds it.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  error = ELOOP;
  return {};
}

// Flushes the folder's entries, so that a rename in it survives a crash of the system.
// Some file systems cannot flush a folder (EINVAL); their renames are as durable as
// they get.
bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

// The start of the name of every temporary file for target: ".NAME.tmp", the process id
// and "-N" follow.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().native().substr(0, kNameKept) + ".tmp";
}

// The process id of a temporary file named prefix, the id, "-" and a number; 0 when the
// name is not of that form.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  const std::string_view rest = name.substr(prefix.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash || pid <= 0) return 0;
  for (const char c : rest.substr(dash + 1)) {
    if (c < '0' || c > '9') return 0;
  }
  return pid;
}

// The process's file creation mask, read where no other thread's files can be touched
// by it (umask() sets the mask to read it); the usual 022 when the system does not say.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("Umask:")) continue;
    const std::size_t digits = line.find_first_of("01234567");
    if (digits == std::string::npos) break;
    mode_t mask = 0;
    std::from_chars(line.data() + digits, line.data() + line.size(), mask, 8);
    return mask & 0777;
  }
  return 022;
}

}  // namespace

void RemoveStaleTemporaryFiles(const std::string& path) {
  int error = 0;
  const std::filesystem::path target = FollowLinks(path, error);
  if (target.empty()) return;
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  const std::string prefix = TemporaryPrefix(target);
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    const std::string name = entry.path().filename().native();
    const pid_t writer = WriterOf(name, prefix);
    if (writer == 0 || writer == ::getpid()) continue;
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    // Gone: no process of that id (one of another user answers EPERM and counts as running).
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    ::unlink(entry.path().c_str());
  }
}

void WriteFileAtomically(const std::string& path, std::string_view content) {
  WriteFileAtomically(path, [content](const ContentSink& write) { write(content); });
}

void WriteFileAtomically(const std::string& path, const std::function<void(const ContentSink&)>& produce) {
  int error = 0;
  const std::filesystem::path target = FollowLinks(path, error);
  if (target.empty()) throw FileError("Cannot create file", path, error);

  struct stat old_file {};
  const bool existed = ::stat(target.c_str(), &old_file) == 0;
  if (existed && !S_ISREG(old_file.st_mode)) throw FileError("Cannot write file", path, "It is not a regular file");

  RemoveStaleTemporaryFiles(target.native());
  const std::filesystem::path folder = target.parent_path();
  const std::string stem = TemporaryPrefix(target) + std::to_string(::getpid());
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = folder / (stem + "-" + std::to_string(attempt));
    // Only its owner can read it while it is written; it takes the file's mode once whole.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw FileError("Cannot create file", path, errno);

  const mode_t mode = existed ? old_file.st_mode & 07777 : 0666 & ~CurrentUmask();
  const ContentSink write = [&](std::string_view piece) {
    if (!WriteAll(fd, piece)) throw FileError("Cannot write file", path, errno);
  };
  try {
    produce(write);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  bool ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    throw FileError("Cannot write file", path, error);
  }
  if (!SyncFolder(folder)) throw FileError("Cannot write file", path, errno);
}

}  // namespace kavron
