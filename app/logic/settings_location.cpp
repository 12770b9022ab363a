/*
 * Chooses the settings file's place from the program folder's write permission and the user's
 * environment.
 */
#include "app/logic/settings_location.h"

#include <unistd.h>

#include <cstdlib>

#include "app/logic/settings.h"
#include "platform/error.h"

namespace kavron {

std::filesystem::path ProgramSettingsFile(const std::filesystem::path& program_file) {
  const std::filesystem::path beside = SettingsFilePath(program_file);
  if (::access(program_file.parent_path().c_str(), W_OK) == 0) return beside;
  const std::filesystem::path folder = UserConfigFolder();
  std::error_code ignored;
  // True only when the folder was newly created, so the permissions of an existing one are left
  // alone. Errors are dropped here and the path is returned regardless.
  if (std::filesystem::create_directories(folder, ignored)) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
  }
  return folder / beside.filename();
}

std::filesystem::path UserConfigFolder() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  // A relative value is passed over, as the path would otherwise depend on the working directory.
  if (config_home != nullptr && config_home[0] == '/') return std::filesystem::path(config_home) / "kavron";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".config" / "kavron";
  throw Error("Cannot find the user's configuration folder: neither XDG_CONFIG_HOME nor HOME is set");
}

}  // namespace kavron
