// Saving the log: plain text, CR LF after every line, an existing file replaced, and
// the file error with the name and the system's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log/log_file.h"
#include "platform/error.h"
#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

using testing::ReadFileBytes;

class SaveLogFileTest : public ::testing::Test {
 protected:
  // Each test gets a fixture object of its own from GoogleTest, and so a folder of its own; no
  // file of one test is there for the next.
  testing::TempFolder folder_;
};

TEST_F(SaveLogFileTest, WritesEveryLineEndedByCrLf) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;
  } cases[] = {
      {"no lines", {}, ""},
      {"one empty line", {""}, "\r\n"},
      {"lines with empty ones between",
       {"Start REQUEST XML", "", "End   REQUEST XML"},
       "Start REQUEST XML\r\n\r\nEnd   REQUEST XML\r\n"},
      {"bytes kept as held",
       {"caf\xC3\xA9 <a>&amp;</a>", "{\\rtf1 not formatting}"},
       "caf\xC3\xA9 <a>&amp;</a>\r\n{\\rtf1 not formatting}\r\n"},
  };
  // The cases share one file name, so each save also has to replace what the case before it left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = folder_ / "log.rtf";
    SaveLogFile(c.lines, file.string());
    EXPECT_EQ(ReadFileBytes(file), c.expected);
  }
}

TEST_F(SaveLogFileTest, ReplacesAnExistingFile) {
  const std::filesystem::path file = folder_ / "old.txt";
  // Longer than the new text on purpose: writing over the start without emptying the file would
  // leave the tail of the old content behind.
  testing::WriteFileBytes(file, "a much longer earlier content\r\nsecond line\r\n");
  SaveLogFile({"new"}, file.string());
  EXPECT_EQ(ReadFileBytes(file), "new\r\n");
}

TEST_F(SaveLogFileTest, AFileThatCannotBeCreatedGivesItsNameAndTheReason) {
  const std::string missing_folder = (folder_.Path() / "missing" / "log.rtf").string();
  const std::string folder_itself = folder_.Path().string();
  // The first path fails because its parent folder does not exist, which shows that saving does
  // not create folders. The second names a folder where a file should be.
  const struct {
    std::string path;
    std::string expected;
  } cases[] = {
      {missing_folder, "Cannot create file \"" + missing_folder + "\". No such file or directory"},
      {folder_itself, "Cannot create file \"" + folder_itself + "\". Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      SaveLogFile({"line"}, c.path);
      // Reached only if nothing was thrown. Without it, a save that wrongly succeeds would pass
      // the test.
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.expected);
    }
  }
}

// On Linux this device opens normally and refuses the data for lack of space, so the error comes
// after the file was opened and must say "write", not "create". With buffered output it may show
// only at a flush or at the close.
TEST_F(SaveLogFileTest, AFullDeviceIsAWriteError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  try {
    SaveLogFile({std::string(100'000, 'x')}, "/dev/full");
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot write file \"/dev/full\". No space left on device");
  }
}

}  // namespace
}  // namespace kavron
