#pragma once

#include <string>
#include <string_view>

namespace kavron::services {

// An XML document carried as the text of a field (PostXML's XMLData) as the typed path
// sends it: "&lt;" becomes "<", then "&gt;" becomes ">". The SOAP serialiser escapes the
// result as element text.
std::string ConvertForTypedPath(std::string_view document);

// The same document as the raw path puts it into the envelope: "<" becomes "&lt;", then
// ">" becomes "&gt;"; an "&" that does not begin an entity or character reference
// becomes "&amp;" so that the envelope stays well-formed. Existing references ("&lt;",
// "&#38;") pass as they are.
std::string ConvertForRawPath(std::string_view document);

}  // namespace kavron::services
