#include "platform/ole_server/palette.h"

#include <algorithm>

namespace kavron::ole_server {
namespace {

struct PalettePage {
  std::string name;
  std::vector<ComponentClass> classes;
};

std::vector<PalettePage>& Pages() {
  static std::vector<PalettePage> pages;
  return pages;
}

}  // namespace

void RegisterComponents(std::string_view page, std::initializer_list<ComponentClass> classes) {
  auto& pages = Pages();
  auto found = std::find_if(pages.begin(), pages.end(), [page](const PalettePage& p) { return p.name == page; });
  if (found == pages.end()) found = pages.insert(pages.end(), PalettePage{std::string(page), {}});
  for (const ComponentClass& added : classes) {
    auto& onPage = found->classes;
    const auto same =
        std::find_if(onPage.begin(), onPage.end(), [&added](const ComponentClass& c) { return c.name == added.name; });
    if (same != onPage.end()) {
      *same = added;
    } else {
      onPage.push_back(added);
    }
  }
}

std::vector<ComponentClass> PaletteComponents(std::string_view page) {
  for (const PalettePage& p : Pages()) {
    if (p.name == page) return p.classes;
  }
  return {};
}

}  // namespace kavron::ole_server
