#pragma once

#include <optional>
#include <string_view>

namespace kavron {

class IniFile;

// How the operator left the main window: where it was and how big, and how high the
// request and response panels were. Kept in the settings file's section
// kWindowLayoutSection; a value absent or not a number there is not kept, and the
// window keeps its start layout for it.
struct WindowLayout {
  // The window's client area on the desktop while it is not maximised.
  std::optional<int> left;
  std::optional<int> top;
  std::optional<int> width;
  std::optional<int> height;
  bool maximized = false;
  std::optional<int> request_panel_height;
  std::optional<int> response_panel_height;

  bool operator==(const WindowLayout&) const = default;
};

inline constexpr std::string_view kWindowLayoutSection = "KAVRON_Layout";

// The layout section of ini.
WindowLayout ReadWindowLayout(const IniFile& ini);

// Writes the values layout holds into ini's layout section; keys of absent values
// stay as they are.
void WriteWindowLayout(IniFile& ini, const WindowLayout& layout);

}  // namespace kavron
