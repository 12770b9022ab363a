// A password or key that the settings file holds protected but that cannot be
// unprotected (its key file missing, cut short, a folder, or holding another key) stops
// the command before anything is sent, with exit status 64 and a message that names the
// setting and the key file: it never goes out empty.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data_protection.h"
#include "platform/user_folders.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/scoped_env.h"
#include "tests/support/spoiled_key_files.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {
namespace {

namespace fs = std::filesystem;

class UnreadableSecret : public ::testing::Test {
 protected:
  UnreadableSecret() : data_home_("XDG_DATA_HOME", (folder_ / "data").c_str()) {
    DataProtection protection(UserDataFolder());
    key_file_ = protection.KeyFile();
    key_bytes_ = ReadFileBytes((protection.Protect("made"), key_file_));
    password_ = protection.Protect("pw&1");
    key_ = protection.Protect("key-9");
  }

  // A settings file for the sandbox, with the Retail profile's password and key as given.
  std::string Settings(const std::string& password, const std::string& key, const char* name = "kavron.INI") {
    const fs::path file = folder_ / name;
    WriteFileBytes(file, "[KAVRON_Constants]\r\nTRANSURLSSL=" + sandbox_.HttpsTransactUrl() + "\r\nREPORTURLSSL=" +
                             sandbox_.HttpsReportsUrl() + "\r\nCABUNDLE=" + SandboxRunner::CaFile().native() +
                             "\r\n[Retail]\r\nPasswordID=" + password + "\r\nKeyID=" + key + "\r\n");
    return file.native();
  }

  std::string Unreadable(const std::string& setting, const std::string& reason) const {
    return "kavron: The " + setting + " of the profile \"Retail\" cannot be unprotected with the key file " +
           key_file_.native() + ": " + reason + ".\n";
  }

  static constexpr const char* kNothingSent =
      "kavron: Nothing was sent. Type it again in the desktop client (Connection Configuration, then \"Update\"), "
      "which "
      "stores it protected with this key file.\n";

  TempFolder folder_;
  ScopedEnv data_home_;
  SandboxRunner sandbox_{SandboxRunner::Serve::kHttps};
  fs::path key_file_;
  std::string key_bytes_;
  std::string password_;  // "pw&1" and "key-9", protected with the key as made
  std::string key_;
};

TEST_F(UnreadableSecret, EachKindOfBadKeyStopsATransactionNamingTheSettingAndTheKeyFile) {
  const std::string settings = Settings(password_, key_);
  for (const KeyFileSpoil& c : kKeyFileSpoils) {
    SCOPED_TRACE(c.what);
    SpoilKeyFile(c, key_file_, key_bytes_);
    const CliRun run = RunCli({"transaction", "--raw", "--settings", settings, "--card", "4111111111111111", "--amount",
                               "1.00", "--exp-month", "12", "--exp-year", "2099"});
    EXPECT_EQ(run.exit_code, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, Unreadable("PasswordID", c.reason) + Unreadable("KeyID", c.reason) + kNothingSent);
  }
  EXPECT_TRUE(sandbox_.Received().empty());
  RestoreKeyFile(key_file_, key_bytes_);
  EXPECT_EQ(RunCli({"transaction", "--raw", "--settings", settings, "--card", "4111111111111111", "--amount", "1.00",
                    "--exp-month", "12", "--exp-year", "2099"})
                .exit_code,
            0)
      << "the key as made unprotects both";
}

// Each command stops for the secrets it sends: a batch close and a report send the
// password alone, so an unreadable key does not stop them.
TEST_F(UnreadableSecret, ACommandStopsOnlyForTheSecretsItSends) {
  SpoilKeyFile(kKeyFileSpoils[0], key_file_, key_bytes_);  // the key file missing
  const std::string key_only = Settings("pw&1", key_, "key_protected.INI");
  const std::string password_only = Settings(password_, "key-9", "password_protected.INI");
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string err_start;
  } cases[] = {
      {{"close-batch", "--raw", "--settings", key_only}, 2, "kavron: Transaction Error: 30 response: No Open Batch"},
      {{"report", "open-batch", "--raw", "--settings", key_only}, 0, ""},
      {{"transaction", "--raw", "--settings", key_only, "--amount", "1.00"},
       64,
       Unreadable("KeyID", "there is no key file")},
      {{"close-batch", "--raw", "--settings", password_only}, 64, Unreadable("PasswordID", "there is no key file")},
      {{"report", "open-batch", "--raw", "--settings", password_only},
       64,
       Unreadable("PasswordID", "there is no key file")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const std::size_t before = sandbox_.Received().size();
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_THAT(run.err, ::testing::StartsWith(c.err_start));
    EXPECT_EQ(sandbox_.Received().size(), before + (c.exit_code == 64 ? 0 : 1));
  }
}

}  // namespace
}  // namespace kavron::testing
