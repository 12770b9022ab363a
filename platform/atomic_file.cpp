#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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

}  // namespace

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

  const std::filesystem::path folder = target.parent_path();
  const std::string stem = "." + target.filename().native().substr(0, kNameKept) + ".tmp" + std::to_string(::getpid());
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = folder / (stem + "-" + std::to_string(attempt));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw FileError("Cannot create file", path, errno);

  bool ok = !existed || ::fchmod(fd, old_file.st_mode & 07777) == 0;
  error = errno;
  if (ok) {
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
    ok = ::fsync(fd) == 0;
    error = errno;
  }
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
