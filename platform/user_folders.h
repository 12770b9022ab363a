#pragma once

#include <filesystem>

// The user's own folders of the programs, by the XDG base directory rules: a variable
// that is unset, empty or not an absolute path counts as unset.
namespace kavron {

// $XDG_CONFIG_HOME/kavron, or ~/.config/kavron: where an installed client keeps its
// settings file. Throws kavron::Error when neither variable is usable.
std::filesystem::path UserConfigFolder();

// $XDG_DATA_HOME/kavron, or ~/.local/share/kavron: the key that protects the secrets of
// the settings file, and the sandbox's certificates. Throws kavron::Error when neither
// variable is usable.
std::filesystem::path UserDataFolder();

// $XDG_STATE_HOME/kavron, or ~/.local/state/kavron: what the programs keep of their
// work between runs (the batch runs' journals). Throws kavron::Error when neither
// variable is usable.
std::filesystem::path UserStateFolder();

// UserDataFolder()/sandbox: where kavron_sandbox keeps its certificate and key, and the
// CA it signed them with (kSandboxCaFileName) when it made them itself.
std::filesystem::path SandboxCertificateFolder();
inline constexpr const char* kSandboxCaFileName = "ca.pem";

}  // namespace kavron
