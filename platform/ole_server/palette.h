#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole_server/component.h"

namespace kavron::ole_server {

// What a design environment needs of a component class to offer it on its palette.
struct ComponentClass {
  std::string name;                          // the class name, e.g. "TVPOS"
  TComponent* (*create)(TComponent* owner);  // a new instance, owned by owner
  std::span<const std::uint8_t> bitmap;      // the palette bitmap (a BMP file's bytes)
};

// Puts classes on the palette page page; a class already on that page is replaced.
// The entries refer to the registering package's code: a package stays loaded once it
// has registered.
void RegisterComponents(std::string_view page, std::initializer_list<ComponentClass> classes);

// The classes on page, in order of registration.
std::vector<ComponentClass> PaletteComponents(std::string_view page);

}  // namespace kavron::ole_server
