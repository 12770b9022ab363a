#pragma once

#include <string>
#include <string_view>

namespace kavron::services {

// The text with every "&" that does not begin a reference written as "&amp;". A
// reference is one of the five predefined entities (&lt; &gt; &amp; &quot; &apos;) or a
// character reference to a character XML allows (&#60; &#x3C;); an undefined entity
// would make the document malformed, so its "&" is escaped too.
std::string EscapeStrayAmpersands(std::string_view text);

}  // namespace kavron::services
