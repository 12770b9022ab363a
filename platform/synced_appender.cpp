#include "platform/synced_appender.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_error.h"
#include "platform/write_all.h"

namespace kavron {

SyncedAppender::SyncedAppender(const std::string& path, std::size_t keep, std::chrono::milliseconds interval)
    : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0) throw FileError("Cannot create file", path, errno);
  if (::ftruncate(fd_, static_cast<off_t>(keep)) != 0) {
    const int error = errno;
    ::close(fd_);
    throw FileError("Cannot write file", path, error);
  }
  size_ = keep;
  flusher_ = std::thread([this, interval] { FlushEvery(interval); });
}

SyncedAppender::~SyncedAppender() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  flusher_.join();
  Flush();
  ::close(fd_);
}

void SyncedAppender::Append(std::string_view bytes) {
  if (const int error = flush_error_.load(); error != 0) throw FileError("Cannot write file", path_, error);
  if (!WriteAll(fd_, bytes)) throw FileError("Cannot write file", path_, errno);
  size_ += bytes.size();
  dirty_ = true;
}

void SyncedAppender::Sync() {
  // Whatever the thread's flush under way has reached: all written now is flushed here.
  FlushThrough(size_);
  if (const int error = flush_error_.load(); error != 0) throw FileError("Cannot write file", path_, error);
}

void SyncedAppender::SyncSoon() {
  {
    const std::lock_guard lock(mutex_);
    soon_ = true;
  }
  wake_.notify_one();
}

void SyncedAppender::Flush() {
  if (dirty_.exchange(false)) FlushThrough(size_);
}

void SyncedAppender::FlushThrough(std::size_t size) {
  if (durable_size_ >= size) return;
  // What was written before the flush began is on the disk once it has succeeded.
  if (::fdatasync(fd_) != 0) {
    flush_error_ = errno;
    return;
  }
  // The thread's flush and Sync() may end in either order: the larger size holds.
  std::size_t durable = durable_size_;
  while (durable < size && !durable_size_.compare_exchange_weak(durable, size)) {
  }
}

void SyncedAppender::FlushEvery(std::chrono::milliseconds interval) {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    wake_.wait_for(lock, interval, [this] { return stop_ || soon_; });
    if (stop_) break;
    soon_ = false;
    lock.unlock();
    Flush();
    lock.lock();
  }
}

bool FileLock::TryTake(const std::string& path) {
  Release();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw FileError("Cannot create file", path, errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // drops the lock
  fd_ = -1;
}

}  // namespace kavron
