// Replacing a file atomically: the new content in place of the old, through symbolic
// links, permissions kept, clear errors that leave the old file as it was, a crash in
// the middle of a write that finds the old file or the new one, never a part, and the
// temporary file only its owner's while written, removed by the next write once its
// writer is gone.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "platform/error.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

namespace fs = std::filesystem;
using testing::EntriesIn;
using testing::GonePid;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

TEST(WriteFileAtomically, CreatesOrReplacesTheFile) {
  TempFolder folder;
  const std::string path = (folder / "a.ccdata").native();
  WriteFileAtomically(path, "first\r\n");
  EXPECT_EQ(ReadFileBytes(path), "first\r\n");
  WriteFileAtomically(path, "");
  EXPECT_EQ(ReadFileBytes(path), "");
  WriteFileAtomically(path, "a longer second content\r\n");
  EXPECT_EQ(ReadFileBytes(path), "a longer second content\r\n");
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);  // no temporary file is left
}

// Content handed out piece by piece lands whole; a producer that fails part way (its
// own error, or a piece the disk refuses) leaves the old file and nothing beside it.
TEST(WriteFileAtomically, WritesContentPieceByPieceAndLeavesTheOldFileWhenItsProducerFails) {
  TempFolder folder;
  const std::string path = (folder / "a.ccdata").native();
  WriteFileAtomically(path, [](const ContentSink& write) {
    for (int i = 0; i < 3; ++i) write("line " + std::to_string(i) + "\r\n");
  });
  EXPECT_EQ(ReadFileBytes(path), "line 0\r\nline 1\r\nline 2\r\n");
  try {
    WriteFileAtomically(path, [](const ContentSink& write) {
      write("half of a new content");
      throw Error("the producer gave up");
    });
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "the producer gave up");
  }
  EXPECT_EQ(ReadFileBytes(path), "line 0\r\nline 1\r\nline 2\r\n");
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(WriteFileAtomically, KeepsTheModeOfAnExistingFileAndGivesANewOneTheUmasks) {
  TempFolder folder;
  const fs::path kept = folder / "kept.ccdata";
  WriteFileBytes(kept, "old");
  fs::permissions(kept, fs::perms(0640));
  WriteFileAtomically(kept.native(), "new");
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0640));

  const mode_t previous = ::umask(027);
  WriteFileAtomically((folder / "fresh.ccdata").native(), "new");
  ::umask(previous);
  EXPECT_EQ(fs::status(folder / "fresh.ccdata").permissions(), fs::perms(0640));
}

TEST(WriteFileAtomically, WritesThroughSymbolicLinksToTheirTarget) {
  TempFolder folder;
  fs::create_directory(folder / "data");
  const fs::path target = folder / "data" / "real.ccdata";
  WriteFileBytes(target, "old");
  // An absolute link, a relative one read from its own folder, and a chain of both.
  fs::create_symlink(target, folder / "absolute.ccdata");
  fs::create_symlink("data/real.ccdata", folder / "relative.ccdata");
  fs::create_symlink("relative.ccdata", folder / "chain.ccdata");
  for (const char* link : {"absolute.ccdata", "relative.ccdata", "chain.ccdata"}) {
    SCOPED_TRACE(link);
    const std::string content = std::string("through ") + link;
    WriteFileAtomically((folder / link).native(), content);
    EXPECT_TRUE(fs::is_symlink(folder / link));
    EXPECT_EQ(ReadFileBytes(target), content);
  }
  EXPECT_EQ(EntriesIn(folder / "data"), 1u);

  // A link to a file not there yet creates the file where it points.
  fs::create_symlink("data/later.ccdata", folder / "dangling.ccdata");
  WriteFileAtomically((folder / "dangling.ccdata").native(), "created");
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.ccdata"));
  EXPECT_EQ(ReadFileBytes(folder / "data" / "later.ccdata"), "created");
}

TEST(WriteFileAtomically, ErrorsNameTheFileAndLeaveWhatWasThere) {
  TempFolder folder;
  const std::string missing = (folder / "no" / "a.ccdata").native();
  const std::string loop = (folder / "loop.ccdata").native();
  fs::create_symlink("loop.ccdata", loop);
  const std::string pipe = (folder / "pipe.ccdata").native();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string inner = (folder / "inner").native();
  fs::create_directory(inner);
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {missing, "Cannot create file \"" + missing + "\". No such file or directory"},
      {loop, "Cannot create file \"" + loop + "\". Too many levels of symbolic links"},
      {pipe, "Cannot write file \"" + pipe + "\". It is not a regular file"},
      {inner, "Cannot write file \"" + inner + "\". It is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(c.path, "content"); }), c.expected);
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_empty(inner));
  EXPECT_EQ(EntriesIn(folder.Path()), 3u);
}

// Runs prepare and then the write in a child process (so that limits and user changes
// stay there); the child succeeds when the write throws exactly expected.
void ExpectWriteFailsInChild(const std::string& path, const std::string& content, const std::string& expected,
                             const std::function<void()>& prepare) {
  EXPECT_EXIT(
      {
        prepare();
        _exit(ErrorOf([&] { WriteFileAtomically(path, content); }) == expected ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(WriteFileAtomically, AnUnwritableFolderLeavesTheFileIntact) {
  TempFolder folder;
  const std::string path = (folder / "a.ccdata").native();
  WriteFileBytes(path, "old");
  fs::permissions(folder.Path(), fs::perms(0555));
  ExpectWriteFailsInChild(path, "new", "Cannot create file \"" + path + "\". Permission denied", [] {
    // The superuser ignores folder permissions: write as an unprivileged user.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(2);
  });
  EXPECT_EQ(ReadFileBytes(path), "old");
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(WriteFileAtomically, AWriteFailingHalfwayLeavesTheFileIntact) {
  TempFolder folder;
  const std::string path = (folder / "a.ccdata").native();
  WriteFileBytes(path, "old");
  ExpectWriteFailsInChild(path, std::string(8192, 'x'), "Cannot write file \"" + path + "\". File too large", [] {
    // Files may grow to 4 KB only: the write stops in the middle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
  });
  EXPECT_EQ(ReadFileBytes(path), "old");
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(WriteFileAtomically, AProcessKilledWhileRewritingLeavesTheOldFileOrTheNewOne) {
  TempFolder folder;
  const fs::path path = folder / "batch.ccdata";
  // Large enough that a rewrite takes a while, and different in every byte.
  const std::string old_content(8 << 20, 'o');
  const std::string new_content(6 << 20, 'n');
  const auto started = std::chrono::steady_clock::now();
  WriteFileAtomically(path.native(), old_content);
  const auto one_write = std::chrono::steady_clock::now() - started;

  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    int announce[2];
    ASSERT_EQ(::pipe(announce), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Rewrites the file for ever, the two contents in turn, saying so before each.
      ::close(announce[0]);
      for (bool second = false;; second = !second) {
        if (::write(announce[1], "w", 1) != 1) _exit(1);
        try {
          WriteFileAtomically(path.native(), second ? old_content : new_content);
        } catch (...) {
          _exit(1);
        }
      }
    }
    ::close(announce[1]);
    // Once the child's second rewrite has begun, it is killed at a point spread over the
    // time of one write: before, in the middle of and after the replacement.
    char said = 0;
    ASSERT_EQ(::read(announce[0], &said, 1), 1);
    ASSERT_EQ(::read(announce[0], &said, 1), 1);
    std::this_thread::sleep_for(one_write * round / (kRounds - 4));
    ::kill(child, SIGKILL);
    ::close(announce[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";

    const std::string found = ReadFileBytes(path);
    EXPECT_TRUE(found == old_content || found == new_content) << "a file of " << found.size() << " bytes";
    // What a killed writer may leave is its temporary file; the next round starts clean.
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      if (entry.path() != path) fs::remove(entry.path());
    }
  }
}

// --- The temporary file ------------------------------------------------------------

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().native());
  return names;
}

// A writer killed halfway (the file size limit's signal ends it, as a kill would) leaves
// its temporary file with what it wrote, readable by its owner only, whatever the umask;
// the next write of the file removes it.
TEST(WriteFileAtomically, AKilledWritersTemporaryFileIsTheOwnersOnlyAndGoesAtTheNextWrite) {
  TempFolder folder;
  const fs::path path = folder / "a.ccdata";
  WriteFileBytes(path, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::umask(0);
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    try {
      WriteFileAtomically(path.native(), std::string(8192, '4'));
    } catch (...) {
    }
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

  const std::string left = ".a.ccdata.tmp" + std::to_string(child) + "-0";
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"a.ccdata", left}));
  struct stat info {};
  ASSERT_EQ(::stat((folder / left).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_size, 4096);
  EXPECT_EQ(ReadFileBytes(path), "old");

  WriteFileAtomically(path.native(), "new");
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"a.ccdata"}));
  EXPECT_EQ(ReadFileBytes(path), "new");
}

TEST(RemoveStaleTemporaryFiles, OnlyThisFilesOfAWriterGone) {
  TempFolder folder;
  const fs::path path = folder / "batch.ccdata";
  WriteFileBytes(path, "lines");
  // A writer that still runs: a child waiting until it is told to go.
  int hold[2];
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t running = ::fork();
  ASSERT_GE(running, 0);
  if (running == 0) {
    ::close(hold[1]);
    char byte;
    [[maybe_unused]] const ssize_t ignored = ::read(hold[0], &byte, 1);
    _exit(0);
  }
  ::close(hold[0]);
  const std::string gone = std::to_string(GonePid());
  const std::string tmp = ".batch.ccdata.tmp";
  const struct {
    std::string name;
    bool removed;
  } files[] = {
      {tmp + gone + "-0", true},
      {tmp + gone + "-17", true},
      {tmp + std::to_string(running) + "-0", false},     // its writer runs
      {tmp + std::to_string(::getpid()) + "-0", false},  // this process's own
      {".other.ccdata.tmp" + gone + "-0", false},        // another file's
      {tmp + gone, false},
      {tmp + gone + "-", false},
      {tmp + gone + "-1x", false},
      {tmp + "-" + gone + "-0", false},
      {"batch.ccdata.tmp" + gone + "-0", false},
  };
  std::set<std::string> kept = {"batch.ccdata"};
  for (const auto& f : files) {
    WriteFileBytes(folder / f.name, "4111111111111111");
    if (!f.removed) kept.insert(f.name);
  }
  // Only regular files go: a folder or a link of that name stays.
  fs::create_directory(folder / (tmp + gone + "-1"));
  fs::create_symlink("batch.ccdata", folder / (tmp + gone + "-2"));
  kept.insert({tmp + gone + "-1", tmp + gone + "-2"});

  RemoveStaleTemporaryFiles(path.native());
  EXPECT_EQ(Names(folder.Path()), kept);
  // Through a link to the file, its folder's are the ones looked at.
  fs::create_directory(folder / "links");
  fs::create_symlink("../batch.ccdata", folder / "links" / "batch.ccdata");
  WriteFileBytes(folder / (tmp + gone + "-3"), "4111111111111111");
  RemoveStaleTemporaryFiles((folder / "links" / "batch.ccdata").native());
  EXPECT_EQ(Names(folder.Path()).count(tmp + gone + "-3"), 0u);

  ::close(hold[1]);
  ::waitpid(running, nullptr, 0);
  RemoveStaleTemporaryFiles(path.native());
  EXPECT_EQ(Names(folder.Path()).count(tmp + std::to_string(running) + "-0"), 0u);
  EXPECT_EQ(Names(folder.Path()).count(tmp + std::to_string(::getpid()) + "-0"), 1u);
}

}  // namespace
}  // namespace kavron
