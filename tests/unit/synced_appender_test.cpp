// The journal's appender: lines written at once, the file created 0600 and cut to what
// is kept, and what is known to be on the disk: after Sync at once, after SyncSoon
// without waiting for the interval, and by the thread within it.
#include "platform/synced_appender.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// Waits until the appender knows size bytes on the disk, at most a few seconds.
bool BecomesDurable(const SyncedAppender& appender, std::size_t size) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (appender.DurableSize() < size && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return appender.DurableSize() >= size;
}

TEST(SyncedAppender, WritesAtOnceInANewFileOfItsOwnersOnlyOrAfterWhatItKeeps) {
  TempFolder folder;
  const auto path = folder / "run.journal";
  {
    SyncedAppender appender(path.native(), 0, std::chrono::hours(1));
    appender.Append("send 1\n");
    EXPECT_EQ(ReadFileBytes(path), "send 1\n");  // before any flush
    EXPECT_EQ(appender.Size(), 7u);
  }
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  WriteFileBytes(path, "send 1\nreply 1\nsend 2 cut sh");
  SyncedAppender appender(path.native(), 15, std::chrono::hours(1));
  appender.Append("send 2\n");
  EXPECT_EQ(ReadFileBytes(path), "send 1\nreply 1\nsend 2\n");
}

TEST(SyncedAppender, WhatIsOnTheDiskFollowsSyncSyncSoonAndTheInterval) {
  TempFolder folder;
  SyncedAppender slow((folder / "slow.journal").native(), 0, std::chrono::hours(1));
  slow.Append("intent 1 32\n");
  EXPECT_EQ(slow.DurableSize(), 0u);
  slow.Sync();
  EXPECT_EQ(slow.DurableSize(), 12u);
  slow.Append("send 1\n");
  EXPECT_EQ(slow.DurableSize(), 12u);
  // An hour's interval: only SyncSoon has the thread flush.
  slow.SyncSoon();
  EXPECT_TRUE(BecomesDurable(slow, 19));

  SyncedAppender fast((folder / "fast.journal").native(), 0, std::chrono::milliseconds(10));
  fast.Append("send 1\n");
  EXPECT_TRUE(BecomesDurable(fast, 7));
}

}  // namespace
}  // namespace kavron
