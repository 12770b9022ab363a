#pragma once

#include <stdexcept>
#include <string>

namespace kavron::cli {

// A command that cannot be carried out as given, found before anything is sent: an
// unreadable settings or input file, an unknown profile, a value the request cannot
// carry. The program shows what() and exits with kBadUsage.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kavron::cli
