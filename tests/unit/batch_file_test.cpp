// A batch file's content split into lines at any of the three line ends, joined with
// CR LF, and read from and written to disk.
#include "batch/batch_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

using Lines = std::vector<std::string>;
using ::testing::ElementsAreArray;

Lines Copied(const BatchLines& lines) { return {lines.begin(), lines.end()}; }
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

TEST(SplitBatchLines, EndsALineAtCrLfLoneCrOrLoneLf) {
  const struct {
    const char* name;
    std::string content;
    Lines expected;
  } cases[] = {
      {"empty content has no lines", "", {}},
      {"CR LF", "a,1\r\nb,2\r\n", {"a,1", "b,2"}},
      {"lone LF", "a,1\nb,2\n", {"a,1", "b,2"}},
      {"lone CR", "a,1\rb,2\r", {"a,1", "b,2"}},
      {"a last line without a line end is a line", "a,1\r\nb,2", {"a,1", "b,2"}},
      {"one line end alone is one empty line", "\r\n", {""}},
      {"two line ends at the end: the last line is empty", "a,1\r\n\r\n", {"a,1", ""}},
      {"LF then CR are two line ends", "\n\r", {"", ""}},
      {"CR CR LF: a lone CR, then CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"mixed in one file", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"other control bytes stay in the line", std::string("a\0b\x1A\r\n", 6), {std::string("a\0b\x1A", 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Copied(SplitBatchLines(c.content)), c.expected);
  }
}

TEST(JoinBatchLines, EndsEveryLineWithCrLf) {
  EXPECT_EQ(JoinBatchLines({}), "");
  EXPECT_EQ(JoinBatchLines({""}), "\r\n");
  EXPECT_EQ(JoinBatchLines({"a,1", "", "b\rc"}), "a,1\r\n\r\nb\rc\r\n");
}

TEST(BatchFile, WritesCrLfAndReadsBackTheSameLines) {
  TempFolder folder;
  const std::string path = (folder / "batch.ccdata").native();
  const Lines lines = {"Sale,,4444333322221012,123,1,2027,34.95,1001", std::string(1000, 'x'), ""};
  WriteBatchFile(path, lines);
  EXPECT_EQ(ReadFileBytes(path), lines[0] + "\r\n" + lines[1] + "\r\n\r\n");
  EXPECT_EQ(Copied(ReadBatchFile(path)), lines);
  WriteBatchFile(path, Lines{});
  EXPECT_EQ(ReadFileBytes(path), "");
  EXPECT_EQ(Copied(ReadBatchFile(path)), Lines{});
}

TEST(BatchFile, ReadsAFileOfLoneLineEnds) {
  TempFolder folder;
  const std::string path = (folder / "unix.ccdata").native();
  WriteFileBytes(path, "a,1\nb,2\rc,3");
  EXPECT_EQ(Copied(ReadBatchFile(path)), (Lines{"a,1", "b,2", "c,3"}));
}

TEST(BatchFile, AFileThatCannotBeReadGivesItsNameAndTheReason) {
  TempFolder folder;
  const std::string missing = (folder / "missing.ccdata").native();
  const std::string pipe = (folder / "pipe.ccdata").native();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {missing, "Cannot open file \"" + missing + "\". No such file or directory"},
      {folder.Path().native(), "Cannot open file \"" + folder.Path().native() + "\". It is not a regular file"},
      // A pipe with no writer would wait for ever: it is refused at once.
      {pipe, "Cannot open file \"" + pipe + "\". It is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ReadBatchFile(c.path);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.expected);
    }
  }
}

}  // namespace
}  // namespace kavron
