#pragma once

#include <time.h>

#include <optional>
#include <utility>

#include "tests/support/scoped_env.h"

namespace kavron::testing {

// The process's local time zone (a TZ value such as "<+0530>-5:30" or
// "EST5EDT,M3.2.0,M11.1.0") for the life of the object, then the one before.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) : tz_(std::in_place, "TZ", tz) { ::tzset(); }
  ~ScopedTimeZone() {
    tz_.reset();
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<ScopedEnv> tz_;
};

}  // namespace kavron::testing
