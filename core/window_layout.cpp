/*
 * Moves the window layout between its struct and the settings file's section, with one key table
 * driving both directions so that reading and writing use the same names.
 */
#include "core/window_layout.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/ini_file.h"
#include "platform/text.h"

namespace kavron {
namespace {

struct NumberKey {
  std::string_view key;
  std::optional<int> WindowLayout::*member;
};

constexpr std::array<NumberKey, 6> kNumberKeys = {{
    {"LEFT", &WindowLayout::left},
    {"TOP", &WindowLayout::top},
    {"WIDTH", &WindowLayout::width},
    {"HEIGHT", &WindowLayout::height},
    {"REQUESTPANELHEIGHT", &WindowLayout::request_panel_height},
    {"RESPONSEPANELHEIGHT", &WindowLayout::response_panel_height},
}};

constexpr std::string_view kMaximizedKey = "MAXIMIZED";

}  // namespace

WindowLayout ReadWindowLayout(const IniFile& ini) {
  WindowLayout layout;
  for (const NumberKey& k : kNumberKeys) {
    std::int32_t value = 0;
    // A missing key reads as "", which is no number, so the member stays empty.
    if (text::TryStrToInt(ini.ReadString(kWindowLayoutSection, k.key, ""), value)) layout.*k.member = value;
  }
  layout.maximized = ini.ReadBool(kWindowLayoutSection, kMaximizedKey, false);
  return layout;
}

void WriteWindowLayout(IniFile& ini, const WindowLayout& layout) {
  bool any = false;
  for (const NumberKey& k : kNumberKeys) {
    // Tests presence, not value: a stored 0 is still written.
    if (!(layout.*k.member)) continue;
    ini.WriteString(kWindowLayoutSection, k.key, std::to_string(*(layout.*k.member)));
    any = true;
  }
  // Without any number nothing is written, not even the maximised flag, so saving an empty layout
  // leaves the section as it was.
  if (any) ini.WriteBool(kWindowLayoutSection, kMaximizedKey, layout.maximized);
}

}  // namespace kavron
