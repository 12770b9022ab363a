/*
 * Checks how INI text is read, changed in memory and written back, down to the exact bytes. Load
 * takes a snapshot of the file, the Read methods answer from it with a default for what is absent,
 * the Write methods change it, and only Save touches the disk. Tests of failing saves also look at
 * the file and the folder afterwards: the old content must be whole and no extra entry left. Cases
 * that need other user rights or a file size limit run in a child process, which leaves the test
 * process as it was.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "platform/error.h"
#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

using testing::EntriesIn;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// Writes to one fixed name, so a second call in the same folder replaces the text of the first.
// The IniFile keeps that path, and a later Save goes there.
IniFile LoadText(const TempFolder& folder, const std::string& content) {
  WriteFileBytes(folder / "test.INI", content);
  return IniFile::Load(folder / "test.INI");
}

// Reading

TEST(IniFileRead, TextValues) {
  TempFolder folder;
  // Line ends are mixed on purpose, and the last line has none. The "\r" must not end up in a
  // value: "228226448" is expected without it.
  const IniFile ini = LoadText(folder,
                               "Orphan=before any section\n"
                               "[Retail]\r\n"
                               "SiteID=228226448\r\n"
                               "Empty=\n"
                               "Blanks=  two  \n"
                               "  Spaced Key  = v\n"
                               "Url=http://h/p?a=b\n"
                               "Twice=first\n"
                               "Twice=second\n"
                               "; comment=not a key of anything asked\n"
                               "[ mixed Case ]\n"
                               "Key=in mixed\n"
                               "[Last]\n"
                               "NoLineEnd=end");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Retail", "SiteID", "228226448"},
      {"RETAIL", "siteid", "228226448"},  // names compare without letter case
      {"Retail", "Empty", ""},            // present and empty: "", not the default
      {"Retail", "Missing", "<default>"},
      {"Nowhere", "SiteID", "<default>"},
      {"Retail", "Blanks", "  two  "},  // values are taken unchanged
      {"Retail", "Spaced Key", " v"},
      {"Retail", "Url", "http://h/p?a=b"},
      {"Retail", "Twice", "first"},
      {"Retail", "Orphan", "<default>"},  // keys before the first section never match
      {"Mixed case", "key", "in mixed"},
      {"Last", "NoLineEnd", "end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    // "<default>" occurs nowhere in the text, so getting it back proves that the key was not
    // found.
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected);
  }
}

// Hexadecimal may start with "0x", "$" or "x", in either case, and any number but zero is true:
// "X10" is 16, "$A" is 10. Blanks may come before the number but not after it, so "1 " is no
// number.
TEST(IniFileRead, BooleansAreIntegers) {
  struct Case {
    const char* value;
    bool expected;
  } cases[] = {
      {"1", true},   {"0", false},  {"0x1", true}, {"0X1f", true},  {"$A", true},     {"$a", true},
      {"x0", false}, {"X10", true}, {" -1", true}, {"+0", false},   {"  7", true},    {"yes", false},
      {"", false},   {"1 ", false}, {"0x", false}, {"true", false}, {"12abc", false},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    const IniFile ini = LoadText(folder, std::string("[S]\nFlag=") + c.value + "\n");
    // With false as the default, a zero and a text that is no number look alike here; the next
    // test tells them apart.
    EXPECT_EQ(ini.ReadBool("S", "Flag", false), c.expected);
  }
}

TEST(IniFileRead, BooleanDefaultWhenAbsentOrNotANumber) {
  TempFolder folder;
  const IniFile ini = LoadText(folder, "[S]\nWord=yes\nZero=0\n");
  EXPECT_TRUE(ini.ReadBool("S", "Absent", true));
  EXPECT_FALSE(ini.ReadBool("S", "Absent", false));
  // "yes" is no number, so the default true comes back, whereas the 0 below is a number and
  // overrides it.
  EXPECT_TRUE(ini.ReadBool("S", "Word", true));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
}

// A missing file is no error: it loads as if empty, so that each read falls back to its default.
TEST(IniFileRead, MissingFileIsEmpty) {
  TempFolder folder;
  const IniFile ini = IniFile::Load(folder / "none.INI");
  EXPECT_EQ(ini.ReadString("KAVRON_Constants", "VERSION", "V1.0"), "V1.0");
  EXPECT_FALSE(ini.ReadBool("KAVRON_Constants", "USEHTTPRIO", false));
}

// The error of loading path, "" when it loads.
std::string LoadError(const std::filesystem::path& path) {
  try {
    IniFile::Load(path);
    return "";
  } catch (const Error& e) {
    return e.what();
  }
}

TEST(IniFileRead, UnreadableFileIsAnError) {
  TempFolder folder;
  WriteFileBytes(folder / "locked.INI", "[A]\nk=v\n");
  // The load runs in the child of EXPECT_EXIT, as giving up superuser rights cannot be undone in
  // this process. The group is changed before the user, since afterwards the right to do so is
  // gone. Exit code 2 means the change of user failed, 3 that the error text differed.
  std::filesystem::permissions(folder / "locked.INI", std::filesystem::perms::none);
  // The superuser reads any file: read as an unprivileged user.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(2);
        _exit(LoadError(folder / "locked.INI") ==
                      "Unable to read " + (folder / "locked.INI").native() + ": Permission denied"
                  ? 0
                  : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

// A pipe would block the load until a writer came; a device could be endless. Each is
// refused at once, through a symbolic link as well, and left as it was.
TEST(IniFileRead, AnythingButARegularFileIsRefusedAtOnce) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "dir.INI");
  ASSERT_EQ(::mkfifo((folder / "pipe.INI").c_str(), 0600), 0);
  // The target is relative to the folder of the link, so it names the pipe beside it.
  std::filesystem::create_symlink("pipe.INI", folder / "link.INI");
  for (const std::filesystem::path& path :
       {folder / "dir.INI", folder / "pipe.INI", folder / "link.INI", std::filesystem::path("/dev/zero")}) {
    SCOPED_TRACE(path);
    // For the link, the message names the path that was asked for, not the pipe behind it.
    EXPECT_EQ(LoadError(path), "Unable to read " + path.native() + ": It is not a regular file");
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe.INI"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.INI"));
}

TEST(IniFileRead, PathIsMadeAbsolute) {
  EXPECT_EQ(IniFile::Load("relative.INI").Path(), std::filesystem::current_path() / "relative.INI");
}

// Writing

TEST(IniFileWrite, KeepsUnknownContentInPlaceAndWritesCrLf) {
  TempFolder folder;
  IniFile ini = LoadText(folder,
                         "; settings\n"
                         "[KAVRON_Constants]\n"
                         "SERVER_NAME = old.host\n"
                         "MYOWNKEY=kept\n"
                         "\n"
                         "[Unknown]\r\n"
                         "a=1\r\n"
                         "[retail]\n"
                         "SiteID=1\n");
  // The key is found without regard to letter case and keeps its spelling in the file, but the
  // blanks around its "=" go: "SERVER_NAME = old.host" becomes "SERVER_NAME=new.host".
  ini.WriteString("KAVRON_Constants", "server_name", "new.host");
  // A new key goes behind the last key of its section and ahead of the blank line that closes it,
  // so the gap before [Unknown] stays.
  ini.WriteString("KAVRON_Constants", "VERSION", "V1.0");
  ini.WriteBool("KAVRON_Constants", "USEHTTPRIO", true);
  // This must find the existing [retail] and not add a second section. An empty value keeps the
  // key, which reads back as "" and not as the default.
  ini.WriteString("Retail", "SiteID", "");
  ini.WriteString("Retail", "PriceID", "74");
  // A section not yet in the file is added at the end, set off by a blank line.
  ini.WriteBool("Hotel", "Flag", false);
  ini.Save();
  // Lines that were not changed get CR LF too, so the file does not end up with mixed line ends.
  EXPECT_EQ(ReadFileBytes(folder / "test.INI"),
            "; settings\r\n"
            "[KAVRON_Constants]\r\n"
            "SERVER_NAME=new.host\r\n"
            "MYOWNKEY=kept\r\n"
            "VERSION=V1.0\r\n"
            "USEHTTPRIO=1\r\n"
            "\r\n"
            "[Unknown]\r\n"
            "a=1\r\n"
            "[retail]\r\n"
            "SiteID=\r\n"
            "PriceID=74\r\n"
            "\r\n"
            "[Hotel]\r\n"
            "Flag=0\r\n");

  const IniFile again = IniFile::Load(folder / "test.INI");
  EXPECT_EQ(again.ReadString("KAVRON_Constants", "SERVER_NAME", "-"), "new.host");
  EXPECT_EQ(again.ReadString("Retail", "SiteID", "-"), "");
  EXPECT_TRUE(again.ReadBool("KAVRON_Constants", "USEHTTPRIO", false));
  EXPECT_EQ(again.ReadString("Unknown", "a", "-"), "1");
}

TEST(IniFileWrite, NewFile) {
  TempFolder folder;
  IniFile ini = IniFile::Load(folder / "new.INI");
  ini.WriteString("A", "k", "v");
  ini.WriteString("B", "k", "w");
  ini.Save();
  // The blank line stands between sections only, not before the first one.
  EXPECT_EQ(ReadFileBytes(folder / "new.INI"), "[A]\r\nk=v\r\n\r\n[B]\r\nk=w\r\n");
}

TEST(IniFileWrite, KeepsTheFilesPermissions) {
  TempFolder folder;
  IniFile ini = LoadText(folder, "[A]\nk=v\n");
  // The mode is set after the load, so Save has to respect the one the file has at that time.
  std::filesystem::permissions(folder / "test.INI", std::filesystem::perms(0640));
  ini.WriteString("A", "k", "w");
  ini.Save();
  EXPECT_EQ(std::filesystem::status(folder / "test.INI").permissions(), std::filesystem::perms(0640));
}

TEST(IniFileWrite, WritesThroughASymbolicLinkToItsTarget) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "shared");
  WriteFileBytes(folder / "shared" / "real.INI", "[A]\nk=v\n");
  std::filesystem::create_symlink("shared/real.INI", folder / "test.INI");
  IniFile ini = IniFile::Load(folder / "test.INI");
  EXPECT_EQ(ini.ReadString("A", "k", "-"), "v");
  ini.WriteString("A", "k", "w");
  ini.Save();
  // Replacing the link itself by a regular file would cut it off from the shared one, which would
  // then keep the old value.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "test.INI"));
  EXPECT_EQ(ReadFileBytes(folder / "shared" / "real.INI"), "[A]\r\nk=w\r\n");
  // The two entries are the link and the folder "shared"; together with the count below this shows
  // that no temporary file remains in either place.
  EXPECT_EQ(EntriesIn(folder.Path()), 2u);
  EXPECT_EQ(EntriesIn(folder / "shared"), 1u);
}

TEST(IniFileWrite, LeavesAFileThatIsNoLongerRegularAlone) {
  TempFolder folder;
  IniFile ini = LoadText(folder, "[A]\nk=v\n");
  // The file was regular when loaded, so Save has to look again at what the path holds now.
  // Opening a pipe without a reader for writing could block.
  std::filesystem::remove(folder / "test.INI");
  ASSERT_EQ(::mkfifo((folder / "test.INI").c_str(), 0600), 0);
  ini.WriteString("A", "k", "w");
  try {
    ini.Save();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + ini.Path().native());
  }
  EXPECT_TRUE(std::filesystem::is_fifo(folder / "test.INI"));
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

// WriteString refuses these itself, before anything reaches the disk, and its message names the
// key, the section, the file and the reason.
TEST(IniFileWrite, NamesAndValuesThatWouldNotReadBackAreRefused) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    const char* why;
  } cases[] = {
      {"A", "[k", "x]", "a key name cannot start with \"[\""},  // "[k=x]" would read back as a section
      {"A", "k=1", "v", "a key name cannot hold \"=\""},
      {"A", "", "v", "a key name cannot be empty"},
      {"A]", "k", "v", "a section name cannot hold \"]\""},
      {"A", "k", "one\r\ntwo=2", "names and values cannot hold line breaks"},
      {"A", "k\n", "v", "names and values cannot hold line breaks"},
      {"A\rB", "k", "v", "names and values cannot hold line breaks"},
      {"A", " k", "v", "names cannot start or end with a blank"},
      {"A ", "k", "v", "names cannot start or end with a blank"},
      {"A", "k\t", "v", "names cannot start or end with a blank"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    // Each case loads afresh, so that what one leaves in memory cannot affect the next.
    IniFile ini = LoadText(folder, "[A]\nk=v\n");
    try {
      ini.WriteString(c.section, c.key, c.value);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write key \"" + std::string(c.key) + "\" of section [" + c.section +
                                           "] to " + (folder / "test.INI").native() + ": " + c.why);
    }
    // A refused write must leave no trace in memory: saving afterwards gives the loaded content,
    // changed only in its line ends.
    ini.Save();
    EXPECT_EQ(ReadFileBytes(folder / "test.INI"), "[A]\r\nk=v\r\n");
  }
}

TEST(IniFileWrite, NamesThatLookOddButReadBackAreWritten) {
  TempFolder folder;
  IniFile ini = LoadText(folder, "");
  ini.WriteString("a[b", "k]", "[v]");
  // Written as "; k= =v ", this line splits at the first "=" into the key "; k" and the value " =v
  // ". A leading semicolon does not hide a line from reading.
  ini.WriteString("a[b", "; k", " =v ");
  // An empty name makes a real section, unlike keys ahead of the first section, which are not
  // found under any name asked for.
  ini.WriteString("", "k", "in a section without a name");
  ini.Save();
  const IniFile again = IniFile::Load(folder / "test.INI");
  EXPECT_EQ(again.ReadString("a[b", "k]", "-"), "[v]");
  EXPECT_EQ(again.ReadString("A[B", "; K", "-"), " =v ");
  EXPECT_EQ(again.ReadString("", "k", "-"), "in a section without a name");
}

// Runs prepare and then Save in a child process (so that limits and user changes stay
// there); the child succeeds when Save throws exactly "Unable to write to <path>".
void ExpectSaveFailsInChild(const IniFile& ini, const std::function<void()>& prepare) {
  // The child reports by exit code: 0 for the expected text, 3 for another one, 4 when Save does
  // not throw, and 2 from a prepare step that failed. It leaves through _exit, which skips the
  // exit handlers inherited from the test process.
  const std::string expected = "Unable to write to " + ini.Path().native();
  EXPECT_EXIT(
      {
        prepare();
        try {
          ini.Save();
        } catch (const Error& e) {
          _exit(e.what() == expected ? 0 : 3);
        }
        _exit(4);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(IniFileWrite, UnwritableFolderLeavesTheFileIntact) {
  TempFolder folder;
  const std::string original = "[A]\nk=v\n";
  IniFile ini = LoadText(folder, original);
  ini.WriteString("A", "k", "changed");
  // This takes the write right from the folder, not from the file, and Save is still expected to
  // fail.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
  ExpectSaveFailsInChild(ini, [] {
    // The superuser ignores folder permissions: write as an unprivileged user.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(2);
  });
  // The change was made in the memory of the parent and Save ran only in the child, so the disk
  // must still hold the loaded bytes, line ends included.
  EXPECT_EQ(ReadFileBytes(folder / "test.INI"), original);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(IniFileWrite, WriteFailingHalfwayLeavesTheFileIntact) {
  TempFolder folder;
  const std::string original = "[A]\nk=v\n";
  IniFile ini = LoadText(folder, original);
  // A value of 8192 bytes is twice the limit set below, so the content cannot fit.
  ini.WriteString("A", "k", std::string(8192, 'x'));
  ExpectSaveFailsInChild(ini, [] {
    // Files may grow to 4 KB only: the write stops in the middle.
    std::signal(SIGXFSZ, SIG_IGN);
    // Reading the limits first keeps the hard limit as it is; only the soft one is lowered. With
    // SIGXFSZ ignored, a write beyond it returns an error that Save can report, where the signal
    // would end the process.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
  });
  // Had Save written straight into the file, a cut-off new text would stand here in place of the
  // old one.
  EXPECT_EQ(ReadFileBytes(folder / "test.INI"), original);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

}  // namespace
}  // namespace kavron
