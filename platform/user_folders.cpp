#include "platform/user_folders.h"

#include <cstdlib>
#include <string>

#include "platform/error.h"

namespace kavron {

namespace {

// $variable/kavron, else $HOME/below_home/kavron.
std::filesystem::path UserFolder(const char* variable, const char* below_home, const char* what) {
  const char* chosen = std::getenv(variable);
  if (chosen != nullptr && chosen[0] == '/') return std::filesystem::path(chosen) / "kavron";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / below_home / "kavron";
  throw Error(std::string("Cannot find the user's ") + what + " folder: neither " + variable + " nor HOME is set");
}

}  // namespace

std::filesystem::path UserConfigFolder() { return UserFolder("XDG_CONFIG_HOME", ".config", "configuration"); }

std::filesystem::path UserDataFolder() { return UserFolder("XDG_DATA_HOME", ".local/share", "data"); }

std::filesystem::path UserStateFolder() { return UserFolder("XDG_STATE_HOME", ".local/state", "state"); }

std::filesystem::path SandboxCertificateFolder() { return UserDataFolder() / "sandbox"; }

}  // namespace kavron
