#include "app/logic/settings_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

namespace fs = std::filesystem;

TEST(UserConfigFolder, FromXdgConfigHomeElseHome) {
  ScopedEnv home("HOME", "/home/op");
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/config/home");
    EXPECT_EQ(UserConfigFolder(), fs::path("/config/home/kavron"));
  }
  for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    SCOPED_TRACE(unusable == nullptr ? "unset" : unusable);
    ScopedEnv config("XDG_CONFIG_HOME", unusable);
    EXPECT_EQ(UserConfigFolder(), fs::path("/home/op/.config/kavron"));
  }
}

TEST(UserConfigFolder, NeitherVariableIsAnError) {
  ScopedEnv home("HOME", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  try {
    UserConfigFolder();
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Cannot find the user's configuration folder: neither XDG_CONFIG_HOME nor HOME is set");
  }
}

TEST(ProgramSettingsFile, BesideAProgramWhoseFolderIsWritable) {
  TempFolder folder;
  ScopedEnv config("XDG_CONFIG_HOME", (folder / "config").c_str());
  EXPECT_EQ(ProgramSettingsFile(folder / "kavron_client"), folder / "kavron_client.INI");
  EXPECT_FALSE(fs::exists(folder / "config")) << "the configuration folder is made only when used";
}

// An installed program: its folder is not writable (by this user; the superuser
// writes anywhere, so the child runs as an unprivileged one).
class InstalledProgram : public ::testing::Test {
 protected:
  InstalledProgram() {
    fs::create_directory(program_folder_);
    fs::permissions(program_folder_, fs::perms(0555));
    fs::create_directory(config_home_);
    fs::permissions(config_home_, fs::perms(0777));
  }

  // Runs check in a child process as an unprivileged user; it passes on exit code 0.
  template <class Check>
  void ExpectInChild(Check check) {
    EXPECT_EXIT(
        {
          if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(2);
          ::setenv("XDG_CONFIG_HOME", config_home_.c_str(), 1);
          _exit(check());
        },
        ::testing::ExitedWithCode(0), "");
  }

  TempFolder folder_;
  fs::path program_folder_ = folder_ / "bin";
  fs::path config_home_ = folder_ / "config";
};

TEST_F(InstalledProgram, SettingsInTheUserConfigFolderWhichIsMadePrivate) {
  const fs::path config_folder = config_home_ / "kavron";
  ExpectInChild([&] {
    if (ProgramSettingsFile(program_folder_ / "kavron_client") != config_folder / "kavron_client.INI") return 3;
    struct stat info {};
    if (::stat(config_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 4;
    return (info.st_mode & 0777) == 0700 ? 0 : 5;
  });
  EXPECT_EQ(testing::EntriesIn(program_folder_), 0u);
}

TEST_F(InstalledProgram, AnExistingConfigFolderIsKeptAsItIs) {
  const fs::path config_folder = config_home_ / "kavron";
  fs::create_directory(config_folder);
  fs::permissions(config_folder, fs::perms(0777));
  ExpectInChild([&] {
    if (ProgramSettingsFile(program_folder_ / "kavron_client") != config_folder / "kavron_client.INI") return 3;
    return fs::status(config_folder).permissions() == fs::perms(0777) ? 0 : 4;
  });
}

TEST_F(InstalledProgram, AConfigFolderThatCannotBeMadeIsLeftToTheSave) {
  // Writing the file at close then reports "Unable to write to ..." with its path.
  fs::permissions(config_home_, fs::perms(0555));
  ExpectInChild([&] {
    return ProgramSettingsFile(program_folder_ / "kavron_client") == config_home_ / "kavron" / "kavron_client.INI" ? 0
                                                                                                                   : 3;
  });
  EXPECT_FALSE(fs::exists(config_home_ / "kavron"));
}

}  // namespace
}  // namespace kavron
