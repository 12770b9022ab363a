#pragma once

#include <string>
#include <string_view>

namespace kavron::cli {

// text as a JSON string, quotes included. Valid UTF-8 goes through as it is; quotation
// marks, backslashes and control characters are escaped; a byte that is not part of
// valid UTF-8 is taken as the Latin-1 character of its value (replies are 8-bit text).
std::string JsonString(std::string_view text);

}  // namespace kavron::cli
