#pragma once

#include <filesystem>

namespace kavron {

// How a copy of the client or of kavron was built; it decides where the client's
// settings file lies when no --settings names one (DefaultSettingsFile).
struct ProgramCopy {
  // Built for the package (KAVRON_INSTALLED=1): a copy that never writes beside itself.
  bool installed = false;
  // The client of the copy's build folder: the client itself, or for kavron the client
  // that its build folder holds.
  std::filesystem::path client_program;
};

// The name of an installed client's settings file in UserConfigFolder().
inline constexpr const char* kClientSettingsFileName = "kavron_client.INI";

// The client's settings file, which the client and kavron both read: for a copy of the
// build folder the file beside its client (SettingsFilePath), which scripts/run points
// at the sandbox; for an installed copy kavron_client.INI in UserConfigFolder(),
// whatever its own folder allows, for the superuser too. Throws kavron::Error when an
// installed copy finds no configuration folder.
std::filesystem::path DefaultSettingsFile(const ProgramCopy& copy);

// DefaultSettingsFile for the client, which writes the file at close: an installed
// copy's configuration folder is created (mode 0700) when missing. When it cannot be,
// writing the file reports it.
std::filesystem::path ClientSettingsFile(const ProgramCopy& copy);

}  // namespace kavron
