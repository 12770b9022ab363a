/*
 * Checks how the configuration, data and sandbox certificate folders are derived from
 * XDG_CONFIG_HOME, XDG_DATA_HOME and HOME, and which error comes when nothing usable is set. The
 * folder functions take no arguments and read the environment, so each test sets all three
 * variables before calling them.
 */
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "tests/support/scoped_env.h"

namespace kavron {
namespace {

using testing::ScopedEnv;

namespace fs = std::filesystem;

// A variable that is unset, empty or relative counts as unset (the XDG rule); HOME then
// gives the folder.
TEST(UserFolders, FromTheXdgVariableElseHome) {
  const struct {
    const char* config_home;
    const char* data_home;
    const char* config;
    const char* data;
    const char* sandbox;
  } cases[] = {
      {"/config/home", "/data/home", "/config/home/kavron", "/data/home/kavron", "/data/home/kavron/sandbox"},
      {nullptr, nullptr, "/home/op/.config/kavron", "/home/op/.local/share/kavron",
       "/home/op/.local/share/kavron/sandbox"},
      {"", "", "/home/op/.config/kavron", "/home/op/.local/share/kavron", "/home/op/.local/share/kavron/sandbox"},
      {"relative/config", "relative/data", "/home/op/.config/kavron", "/home/op/.local/share/kavron",
       "/home/op/.local/share/kavron/sandbox"},
  };
  // HOME is the same in every case, so a result under /home/op shows that the XDG variable was
  // passed over.
  ScopedEnv home("HOME", "/home/op");
  for (const auto& c : cases) {
    // A null config_home stands for an unset variable and cannot be streamed as text, hence the
    // word in its place.
    SCOPED_TRACE(c.config_home == nullptr ? "unset" : c.config_home);
    ScopedEnv config("XDG_CONFIG_HOME", c.config_home);
    ScopedEnv data("XDG_DATA_HOME", c.data_home);
    EXPECT_EQ(UserConfigFolder(), fs::path(c.config));
    EXPECT_EQ(UserDataFolder(), fs::path(c.data));
    EXPECT_EQ(SandboxCertificateFolder(), fs::path(c.sandbox));
  }
}

TEST(UserFolders, NeitherVariableIsAnError) {
  ScopedEnv home("HOME", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  // A relative value counts as unset, so the message still says that neither variable is set.
  ScopedEnv data("XDG_DATA_HOME", "relative");
  const struct {
    fs::path (*folder)();
    const char* message;
  } cases[] = {
      {UserConfigFolder, "Cannot find the user's configuration folder: neither XDG_CONFIG_HOME nor HOME is set"},
      {UserDataFolder, "Cannot find the user's data folder: neither XDG_DATA_HOME nor HOME is set"},
      {SandboxCertificateFolder, "Cannot find the user's data folder: neither XDG_DATA_HOME nor HOME is set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.folder();
      // Reached only when the folder function returned; the failure is recorded and the loop goes
      // on to the next case.
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace kavron
