#pragma once

#include <string>
#include <string_view>

namespace kavron::testing {

// The text of a file under tests/fixtures/ (a path relative to it), its one closing
// line end dropped and its placeholders ({{NAMESPACE_HOST}}, {{MAIN_HTTPS_ORIGIN}},
// {{PRODUCT_LABEL}}) replaced with this build's constants. Throws std::runtime_error
// when the file cannot be read.
std::string Fixture(std::string_view relative_path);

}  // namespace kavron::testing
