#pragma once

#include <string_view>

#include "platform/error.h"

namespace kavron {

// The error of a file operation, in the form the operator sees for every file:
// what "<path>". reason, as in: Cannot create file "/tmp/a.ccdata". Permission denied
Error FileError(std::string_view what, std::string_view path, std::string_view reason);

// The same with the system's text for error_number (an errno value) as the reason.
Error FileError(std::string_view what, std::string_view path, int error_number);

}  // namespace kavron
