#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Faults injected into the service replies, for tests of the client's failure paths.
// Each plan spoils the next reply of a service endpoint; control requests are never
// spoiled.
namespace kavron::sandbox {

struct FaultPlan {
  std::chrono::milliseconds delay{0};             // wait this long before answering
  std::optional<int> status = {};                 // the reply's HTTP status
  std::optional<std::string> content_type = {};   // the reply's Content-Type
  std::optional<std::string> soap_fault = {};     // answer a SOAP fault with this faultstring
  std::optional<std::size_t> truncate_body = {};  // send only the first N bytes of the body
  bool drop_connection = false;                   // close the connection without an answer
};

// A plan from form fields, as POST /sandbox/faults takes them: delay_ms, status,
// content_type, soap_fault, truncate_body (numbers in decimal) and drop_connection
// ("1" or "yes"). Throws kavron::Error naming an unknown field or a bad value, or when
// no field is given.
FaultPlan ParseFaultPlan(const std::vector<std::pair<std::string, std::string>>& fields);

// The plans waiting, first in first out. Thread-safe.
class FaultQueue {
 public:
  void Push(FaultPlan plan);
  // The plan for the reply being made now, if any.
  std::optional<FaultPlan> Pop();
  void Clear();
  std::size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<FaultPlan> plans_;
};

}  // namespace kavron::sandbox
