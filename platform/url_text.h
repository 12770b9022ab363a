#pragma once

#include <string>
#include <string_view>

namespace kavron {

// url ("scheme://user:password@host/...") with the password of its user part, if it has
// one, as eight asterisks; a text without "://" as it is.
std::string UrlWithPasswordMasked(std::string_view url);

}  // namespace kavron
