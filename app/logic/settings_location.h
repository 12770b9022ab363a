#pragma once

#include <filesystem>

namespace kavron {

// Where the program keeps its settings file when no other is given: beside the
// program (SettingsFilePath) when the program's folder is writable, as for a copy run
// from its build folder; else, as for an installed program, the file of that name in
// UserConfigFolder(). That folder is created (mode 0700) when missing, so that the
// file can be written at close; when it cannot be, writing the file reports it.
std::filesystem::path ProgramSettingsFile(const std::filesystem::path& program_file);

// The user's configuration folder of the programs: $XDG_CONFIG_HOME/kavron, or
// ~/.config/kavron when XDG_CONFIG_HOME is unset, empty or not absolute. Throws
// kavron::Error when neither it nor HOME is usable.
std::filesystem::path UserConfigFolder();

}  // namespace kavron
