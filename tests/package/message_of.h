#pragma once

#include <functional>
#include <string>

#include "platform/error.h"

namespace kavron::package_test {

// The message of the kavron::Error that action raises, or "(no error)".
inline std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

}  // namespace kavron::package_test
