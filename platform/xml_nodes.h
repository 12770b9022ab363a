#pragma once

#include <pugixml.hpp>
#include <string_view>

// Finding the elements of a SOAP envelope whatever their prefixes: the reply reader's
// and the sandbox's request reader's lookups.
namespace kavron::xml {

// The element's name without its prefix: "soap:Body" gives "Body".
std::string_view LocalName(const pugi::xml_node& node);

// The first child element of parent; an empty node when it has none.
pugi::xml_node FirstElement(const pugi::xml_node& parent);

// The first child element of parent whose local name is local_name; an empty node
// when there is none.
pugi::xml_node ChildByLocalName(const pugi::xml_node& parent, std::string_view local_name);

}  // namespace kavron::xml
