/*
 * Checks which path the settings file gets, for a copy run from its build folder and for an
 * installed one. DefaultSettingsFile only works out the path; ClientSettingsFile gives the same
 * path and, for an installed copy, also tries to make the configuration folder. The fixture points
 * XDG_CONFIG_HOME at a folder that does not exist yet, so a test can see whether a call made it.
 */
#include "core/settings_location.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

namespace fs = std::filesystem;

// How the copy was built decides, not what its folder allows: the test's folders are
// writable, and the tests may run as the superuser, who may write anywhere.
class SettingsLocation : public ::testing::Test {
 protected:
  // The order of these members matters: config_home_ is built from folder_, and config_ takes its
  // value from config_home_.
  TempFolder folder_;
  fs::path config_home_ = folder_ / "config";
  ScopedEnv config_{"XDG_CONFIG_HOME", config_home_.c_str()};
};

TEST_F(SettingsLocation, TheClientAndKavronOfTheBuildFolderUseTheFileBesideTheClient) {
  // The second path lies in a system folder, yet with installed false the answer is still
  // "/usr/bin/kavron_client.INI".
  for (const fs::path& client : {folder_ / "app" / "kavron_client", fs::path("/usr/bin/kavron_client")}) {
    SCOPED_TRACE(client);
    EXPECT_EQ(DefaultSettingsFile({.installed = false, .client_program = client}),
              client.parent_path() / "kavron_client.INI");
    EXPECT_EQ(ClientSettingsFile({.installed = false, .client_program = client}),
              client.parent_path() / "kavron_client.INI");
  }
  EXPECT_FALSE(fs::exists(config_home_)) << "the configuration folder is made only when used";
}

TEST_F(SettingsLocation, AnInstalledCopyNeverUsesItsOwnFolder) {
  const fs::path program_folder = folder_ / "bin";
  fs::create_directory(program_folder);
  // Both programs must arrive at the same file, so kavron too gets the name kavron_client.INI and
  // not one made from its own name.
  for (const char* program : {"kavron_client", "kavron"}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(DefaultSettingsFile({.installed = true, .client_program = program_folder / program}),
              config_home_ / "kavron" / "kavron_client.INI");
  }
  EXPECT_FALSE(fs::exists(config_home_)) << "kavron, which never writes the file, makes no folder";
  EXPECT_EQ(testing::EntriesIn(program_folder), 0u);
}

TEST_F(SettingsLocation, TheInstalledClientMakesItsConfigurationFolderPrivate) {
  const fs::path config_folder = config_home_ / "kavron";
  EXPECT_EQ(ClientSettingsFile({.installed = true, .client_program = folder_ / "kavron_client"}),
            config_folder / "kavron_client.INI");
  // Compared for equality, so any permission for the group or for others fails the test, not just
  // a missing one for the owner.
  EXPECT_EQ(fs::status(config_folder).permissions(), fs::perms::owner_all);
}

TEST_F(SettingsLocation, TheInstalledClientKeepsAnExistingConfigurationFolderAsItIs) {
  const fs::path config_folder = config_home_ / "kavron";
  fs::create_directories(config_folder);
  // 0755 differs from the owner-only mode a new folder gets, so a call that set the mode again
  // would show.
  fs::permissions(config_folder, fs::perms(0755));
  ClientSettingsFile({.installed = true, .client_program = folder_ / "kavron_client"});
  EXPECT_EQ(fs::status(config_folder).permissions(), fs::perms(0755));
}

// Writing the file at close then reports "Unable to write to ..." with its path.
TEST_F(SettingsLocation, AConfigurationFolderThatCannotBeMadeIsLeftToTheSave) {
  // A plain file in the folder's place stops its creation even for the superuser, whom permissions
  // would not stop. The call still returns the path and leaves the file alone.
  testing::WriteFileBytes(config_home_, "a file where the folder would go");
  EXPECT_EQ(ClientSettingsFile({.installed = true, .client_program = folder_ / "kavron_client"}),
            config_home_ / "kavron" / "kavron_client.INI");
  EXPECT_TRUE(fs::is_regular_file(config_home_));
}

TEST_F(SettingsLocation, AnInstalledCopyWithoutAHomeFolderIsAnError) {
  // An installed copy has nothing to build its path from once both variables are gone. The build
  // folder copy needs neither and still gets its path.
  ScopedEnv home("HOME", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  EXPECT_THROW(DefaultSettingsFile({.installed = true, .client_program = "/usr/bin/kavron"}), Error);
  EXPECT_EQ(DefaultSettingsFile({.installed = false, .client_program = "/build/app/kavron_client"}),
            fs::path("/build/app/kavron_client.INI"));
}

}  // namespace
}  // namespace kavron
