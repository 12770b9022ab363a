#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace kavron {

// A file that lines are appended to, each written to the file at once (a killed
// process loses nothing written) and flushed to the disk (fdatasync) by a thread of its
// own within interval of its write, and when the appender goes: a power loss loses at
// most the last interval's lines. Not for use from two threads.
class SyncedAppender {
 public:
  // Opens the file at path for appending, creating it with mode 0600 when there is
  // none, and cuts it to its first keep bytes (what follows is a line cut short).
  // Throws kavron::Error "Cannot create file "<path>". <reason>" or "Cannot write
  // file ...".
  SyncedAppender(const std::string& path, std::size_t keep, std::chrono::milliseconds interval);
  ~SyncedAppender();
  SyncedAppender(const SyncedAppender&) = delete;
  SyncedAppender& operator=(const SyncedAppender&) = delete;

  // Throws kavron::Error "Cannot write file "<path>". <reason>", also when an earlier
  // flush failed.
  void Append(std::string_view bytes);
  // Flushes to the disk now (when done, DurableSize() is Size()); throws as Append.
  void Sync();
  // Has the thread flush what was appended now, without waiting for the interval's end
  // nor for the flush.
  void SyncSoon();
  // The file's size: the bytes kept and those appended.
  std::size_t Size() const { return size_; }
  // The bytes known to be on the disk: the file's size at the start of the latest flush
  // that succeeded; 0 before the first.
  std::size_t DurableSize() const { return durable_size_; }

 private:
  void Flush();
  // Flushes when the disk has less than size bytes of the file.
  void FlushThrough(std::size_t size);
  void FlushEvery(std::chrono::milliseconds interval);

  std::string path_;
  int fd_ = -1;
  std::atomic<std::size_t> size_ = 0;
  std::atomic<std::size_t> durable_size_ = 0;
  std::atomic<bool> dirty_ = false;
  std::atomic<int> flush_error_ = 0;  // errno of a failed flush, 0 for none
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool soon_ = false;  // SyncSoon() asked for a flush
  std::thread flusher_;
};

// An exclusive lock on a lock file for as long as it lives: one holder at a time, among
// processes and within one; the system drops it when its holder ends, however it ends.
class FileLock {
 public:
  // Takes the lock of the file at path (created with mode 0600 when there is none).
  // False when another holds it; throws kavron::Error "Cannot create file ..." when the
  // file cannot be opened.
  bool TryTake(const std::string& path);
  ~FileLock();
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace kavron
