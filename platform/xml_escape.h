#pragma once

#include <string>
#include <string_view>

// Writing text into XML: element text and attribute values.
namespace kavron::xml {

// &, < and > as entities, so any text travels as element text.
std::string EscapeText(std::string_view text);

// &, <, >, " and ' as entities, so any text travels as an attribute value in either
// quotes.
std::string EscapeAttribute(std::string_view text);

// Appends "<name>" + text escaped + "</name>" to out.
void AppendTextElement(std::string& out, std::string_view name, std::string_view text);

}  // namespace kavron::xml
