#pragma once

#include <string_view>

namespace kavron::sandbox {

// The reason phrase of an HTTP status as RFC 9110 names it ("Not Found" for 404);
// "Unknown" for a status it does not name.
std::string_view ReasonPhrase(int status);

}  // namespace kavron::sandbox
