#include "core/client_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_constants.h"
#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

namespace fs = std::filesystem;

ClientCommandLine Read(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "/usr/bin/kavron_client");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ReadClientCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(ClientCommandLine, SettingsFileMadeAbsolute) {
  struct Case {
    std::vector<std::string> arguments;
    fs::path settings_file;
  } cases[] = {
      {{}, {}},
      {{"--settings", "/srv/kavron/shop.INI"}, "/srv/kavron/shop.INI"},
      {{"--settings=/srv/kavron/shop.INI"}, "/srv/kavron/shop.INI"},
      {{"--settings", "shop.INI"}, fs::current_path() / "shop.INI"},
      {{"--settings", "configs/../shop.INI"}, fs::current_path() / "configs/../shop.INI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "no arguments" : c.arguments.back());
    const ClientCommandLine line = Read(c.arguments);
    EXPECT_FALSE(line.exit_code.has_value()) << line.errors;
    EXPECT_EQ(line.settings_file, c.settings_file);
    EXPECT_EQ(line.output, "");
    EXPECT_EQ(line.errors, "");
  }
}

TEST(ClientCommandLine, VersionAndHelpAnswerAndExit) {
  const ClientCommandLine version = Read({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, std::string("kavron_client ") + build::kVersion + "\n");

  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    const ClientCommandLine line = Read({help});
    EXPECT_EQ(line.exit_code, 0);
    EXPECT_TRUE(
        line.output.starts_with("The desktop client and test tool of the Kavron card-payment gateway.\n"
                                "Usage: kavron_client [OPTIONS]\n"))
        << line.output;
    EXPECT_NE(line.output.find("  --settings FILE "), std::string::npos) << line.output;
    for (const char* file : {"~/.config/kavron/kavron_client.INI", "~/.local/share/kavron/sandbox/ca.pem"}) {
      EXPECT_NE(line.output.find(file), std::string::npos) << line.output;
    }
    EXPECT_EQ(line.errors, "");
  }
}

TEST(ClientCommandLine, HelpIsAnsweredBeforeTheWindowSystemTakesItsOptions) {
  // main() reads the line once before QApplication, which then takes "-platform offscreen" out.
  const ClientCommandLine early = Read({"-platform", "offscreen", "--help"});
  EXPECT_EQ(early.exit_code, 0);
  EXPECT_TRUE(early.output.starts_with("The desktop client")) << early.output;

  const ClientCommandLine unknown_until_taken = Read({"-platform", "offscreen"});
  EXPECT_NE(unknown_until_taken.exit_code.value_or(0), 0);
}

TEST(ClientCommandLine, LinesItCannotUseAreErrors) {
  testing::TempFolder folder;
  struct Case {
    std::vector<std::string> arguments;
    const char* error_part;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"extra.INI"}, "extra.INI"},
      {{"--settings"}, "--settings"},
      {{"--settings", ""}, "a settings file is needed, not a folder"},
      {{"--settings", folder.Path().native()}, "a settings file is needed, not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const ClientCommandLine line = Read(c.arguments);
    EXPECT_NE(line.exit_code.value_or(0), 0);
    EXPECT_NE(line.errors.find(c.error_part), std::string::npos) << line.errors;
    EXPECT_EQ(line.output, "");
    EXPECT_EQ(line.settings_file, fs::path());
  }
}

}  // namespace
}  // namespace kavron
