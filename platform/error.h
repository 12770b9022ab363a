#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kavron {

// The one error type of the project. Failures raised "by the platform" (transport,
// SOAP fault, number conversion, file errors) throw it with the exact message the
// operator is to see; the guarded handlers show what() in a critical message box, and
// the details, when there are any, behind the box's "Show Details..." button.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::string details = {})
      : std::runtime_error(message), details_(std::move(details)) {}

  // What helps to find the cause beside the message (where a call went, and how); ""
  // for nothing.
  const std::string& Details() const { return details_; }

 private:
  std::string details_;
};

}  // namespace kavron
