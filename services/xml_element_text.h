#pragma once

#include <cstddef>
#include <string_view>

namespace kavron::services {

// The content of the element whose start tag begins at element_start ('<') in a
// well-formed document: everything between its start tag and its end tag, as it
// stands; "" for an empty or self-closed element. Linear in the element's length.
std::string_view ElementContent(std::string_view xml, std::size_t element_start);

}  // namespace kavron::services
