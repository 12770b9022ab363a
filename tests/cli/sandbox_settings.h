#pragma once

#include <string>
#include <vector>

#include "build_constants.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {

// kavron's two paths to a sandbox: the raw path posts to the sandbox's HTTPS URL from
// the settings, the typed path's built-in address is sent to its HTTPS port.
enum class Path { kTyped, kRaw };

inline std::string PathName(const ::testing::TestParamInfo<Path>& info) {
  return info.param == Path::kTyped ? "Typed" : "Raw";
}

// A folder of the test's own with a settings file for the sandbox (its URLs, its CA,
// the Retail profile's password "pw&1" and key "key-9", stored in the clear; keys of
// extra_general before those, sections of extra_sections after) and the protection
// key folder and the state folder (run journals) under it.
class SandboxSettings {
 public:
  explicit SandboxSettings(const SandboxRunner& sandbox, const std::string& extra_general = "",
                           const std::string& extra_sections = "")
      : data_home_("XDG_DATA_HOME", (folder_ / "data").c_str()),
        state_home_("XDG_STATE_HOME", (folder_ / "state").c_str()) {
    // The first of two equal keys counts: extra_general goes first.
    WriteFileBytes(File(), "[KAVRON_Constants]\r\n" + extra_general + "TRANSURLSSL=" + sandbox.HttpsTransactUrl() +
                               "\r\nREPORTURLSSL=" + sandbox.HttpsReportsUrl() + "\r\nREPORTURL=" +
                               sandbox.HttpReportsUrl() + "\r\nCABUNDLE=" + SandboxRunner::CaFile().native() +
                               "\r\n[Retail]\r\nPasswordID=pw&1\r\nKeyID=key-9\r\n" + extra_sections);
  }

  std::string File() const { return (folder_ / "kavron.INI").native(); }
  const TempFolder& Folder() const { return folder_; }

  // The options that choose path against sandbox, --settings first.
  std::vector<std::string> PathOptions(Path path, const SandboxRunner& sandbox) const {
    std::vector<std::string> options = {"--settings", File()};
    if (path == Path::kRaw) {
      options.push_back("--raw");
    } else {
      options.insert(options.end(), {"--typed", "--connect-to",
                                     std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort) +
                                         ":127.0.0.1:" + std::to_string(sandbox.HttpsPort())});
    }
    return options;
  }

 private:
  TempFolder folder_;
  ScopedEnv data_home_;
  ScopedEnv state_home_;
};

}  // namespace kavron::testing
