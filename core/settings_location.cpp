/*
 * Picks the settings path by the kind of copy and, for an installed one, makes its folder ready.
 */
#include "core/settings_location.h"

#include "core/settings.h"
#include "platform/user_folders.h"

namespace kavron {

std::filesystem::path DefaultSettingsFile(const ProgramCopy& copy) {
  if (!copy.installed) return SettingsFilePath(copy.client_program);
  return UserConfigFolder() / kClientSettingsFileName;
}

std::filesystem::path ClientSettingsFile(const ProgramCopy& copy) {
  const std::filesystem::path file = DefaultSettingsFile(copy);
  if (copy.installed) {
    std::error_code ignored;
    // True only when the folder was newly made, so one that already exists keeps its permissions.
    if (std::filesystem::create_directories(file.parent_path(), ignored)) {
      std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all, ignored);
    }
  }
  return file;
}

}  // namespace kavron
