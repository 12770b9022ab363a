#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavron::sandbox {

// The fields of an HTML form's data as application/x-www-form-urlencoded writes them (a
// query string, or a body): "a=1&b=x+y%21" gives a = "1" and b = "x y!". Pieces are
// separated by "&"; "+" is a blank and "%XX" the byte of two hex digits; a "%" not
// followed by two hex digits stands for itself; a piece without "=" is a name with an
// empty value; empty pieces are skipped. In order, repeated names kept.
std::vector<std::pair<std::string, std::string>> ReadFormFields(std::string_view text);

}  // namespace kavron::sandbox
