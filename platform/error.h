#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kavron {

// Whether the request of a failed call may have reached its peer, as far as the failure
// tells.
enum class Delivery {
  kUntold,         // not a failure of the transport (an answer that was refused, a file, a number)
  kNothingSent,    // the transport failed before the request began to go out
  kMaybeReceived,  // the request had begun to go out: the peer may have it
};

// The one error type of the project. Failures raised "by the platform" (transport,
// SOAP fault, number conversion, file errors) throw it with the exact message the
// operator is to see; the guarded handlers show what() in a critical message box, and
// the details, when there are any, behind the box's "Show Details..." button.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::string details = {}, Delivery delivery = Delivery::kUntold)
      : std::runtime_error(message), details_(std::move(details)), delivery_(delivery) {}

  // What helps to find the cause beside the message (where a call went, and how); ""
  // for nothing.
  const std::string& Details() const { return details_; }

  Delivery RequestDelivery() const { return delivery_; }

 private:
  std::string details_;
  Delivery delivery_;
};

// A call the operator gave up while it waited for its reply (NetworkWait::Waiting said
// kGiveUp). Its RequestDelivery says whether the request had begun to go out.
class CallGivenUp final : public Error {
 public:
  using Error::Error;
};

}  // namespace kavron
