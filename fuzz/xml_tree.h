#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Comparing what pugixml reads of two texts: the oracle of the targets that cut XML.
namespace kavron::fuzz {

// Every node the reader sees: comments, processing instructions and white-space text too.
inline constexpr unsigned kAllNodes =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata;

// Alike on their own: kind, name, value and attributes in order (children not looked at).
inline bool SameNode(const pugi::xml_node& a, const pugi::xml_node& b) {
  if (a.type() != b.type() || std::string_view(a.name()) != b.name() || std::string_view(a.value()) != b.value()) {
    return false;
  }
  pugi::xml_attribute x = a.first_attribute();
  pugi::xml_attribute y = b.first_attribute();
  for (; x && y; x = x.next_attribute(), y = y.next_attribute()) {
    if (std::string_view(x.name()) != y.name() || std::string_view(x.value()) != y.value()) return false;
  }
  return !x && !y;
}

// The children of a and b alike, all the way down, except below the pairs for which
// descend(a_node, b_node) is false. No recursion: replies may nest deep.
template <typename Descend>
bool SameChildren(const pugi::xml_node& a, const pugi::xml_node& b, Descend descend) {
  std::vector<std::pair<pugi::xml_node, pugi::xml_node>> parents{{a, b}};
  while (!parents.empty()) {
    const auto [x_parent, y_parent] = parents.back();
    parents.pop_back();
    pugi::xml_node x = x_parent.first_child();
    pugi::xml_node y = y_parent.first_child();
    for (; x && y; x = x.next_sibling(), y = y.next_sibling()) {
      if (!SameNode(x, y)) return false;
      if (descend(x, y)) parents.emplace_back(x, y);
    }
    if (x || y) return false;
  }
  return true;
}

inline bool SameChildren(const pugi::xml_node& a, const pugi::xml_node& b) {
  return SameChildren(a, b, [](const pugi::xml_node&, const pugi::xml_node&) { return true; });
}

}  // namespace kavron::fuzz
