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

// The lines are found from every 16th line's start: any line read in any order, after
// any number left the front, is the line at that place.
TEST(BatchLines, ReadsAnyLineInAnyOrderAndAfterTheFirstLeave) {
  Lines expected;
  std::string content;
  for (int i = 0; i < 100; ++i) {
    expected.push_back(i % 7 == 0 ? "" : "line " + std::to_string(i) + std::string(i % 5, ','));
    content += expected.back() + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  }
  BatchLines lines = SplitBatchLines(content);
  ASSERT_EQ(lines.size(), expected.size());
  for (const std::size_t index : {99u, 0u, 16u, 15u, 17u, 64u, 63u, 31u, 32u, 1u, 98u}) {
    EXPECT_EQ(lines[index], expected[index]) << index;
  }
  const BatchLines all = lines;  // a copy keeps its lines when the first leave the other
  for (const std::size_t removed : {1u, 16u, 20u}) {
    lines.RemoveFirst(removed);
    expected.erase(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(removed));
    EXPECT_EQ(Copied(lines), expected);
    EXPECT_EQ(lines[lines.size() - 1], expected.back());
    EXPECT_EQ(lines[3], expected[3]);
  }
  EXPECT_EQ(all.size(), 100u);
  lines.RemoveFirst(1000);
  EXPECT_TRUE(lines.empty());
  std::string written;
  WriteBatchLines(all, [&written](std::string_view piece) { written += piece; });
  EXPECT_EQ(SplitBatchLines(written).size(), 100u);
  EXPECT_EQ(written.substr(0, 11), "\r\nline 1,\r\n");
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
