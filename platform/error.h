#pragma once

#include <stdexcept>
#include <string>

namespace kavron {

// The one error type of the project. Failures raised "by the platform" (transport,
// SOAP fault, number conversion, file errors) throw it with the exact message the
// operator is to see; the guarded handlers show what() in a critical message box.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kavron
