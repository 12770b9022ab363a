#pragma once

#include <random>
#include <string>

namespace kavron::testing {

// Random damage to a valid request, one to four changes: cut, a piece dropped or
// repeated, a byte changed to one of XML's special characters, a control byte or a
// byte that is no UTF-8. The same random state gives the same damage.
std::string Mutated(std::string text, std::mt19937& random);

}  // namespace kavron::testing
