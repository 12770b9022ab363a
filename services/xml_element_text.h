#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavron::services {

// The content of the element whose start tag begins at element_start ('<') in a
// well-formed document: everything between its start tag and its end tag, as it
// stands; "" for an empty or self-closed element. Linear in the element's length.
std::string_view ElementContent(std::string_view xml, std::size_t element_start);

// markup with every empty-element tag written as a start tag and an end tag, its
// attributes kept and the blanks before its "/>" dropped: "<x/>" and "<x a='1' />"
// become "<x></x>" and "<x a='1'></x>". Everything else (text, comments, CDATA, other
// tags) stays as it is. Linear in the length of markup.
std::string WithEmptyElementsOpened(std::string_view markup);

}  // namespace kavron::services
