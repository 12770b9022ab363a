#include "sandbox/fault_plan.h"

#include <charconv>

#include "platform/error.h"

namespace kavron::sandbox {

namespace {

template <typename Number>
Number ParseNumber(const std::string& name, const std::string& value, Number low, Number high) {
  Number number{};
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < low || number > high) {
    throw Error("Fault field " + name + " must be a number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not '" + value + "'");
  }
  return number;
}

}  // namespace

FaultPlan ParseFaultPlan(const std::vector<std::pair<std::string, std::string>>& fields) {
  if (fields.empty()) {
    throw Error("No fault given: use delay_ms, status, content_type, soap_fault, truncate_body or drop_connection");
  }
  FaultPlan plan;
  for (const auto& [name, value] : fields) {
    if (name == "delay_ms") {
      plan.delay = std::chrono::milliseconds(ParseNumber<long>(name, value, 0, 600'000));
    } else if (name == "status") {
      plan.status = ParseNumber<int>(name, value, 100, 599);
    } else if (name == "content_type") {
      plan.content_type = value;
    } else if (name == "soap_fault") {
      plan.soap_fault = value;
    } else if (name == "truncate_body") {
      plan.truncate_body = ParseNumber<std::size_t>(name, value, 0, 1 << 30);
    } else if (name == "drop_connection") {
      if (value != "1" && value != "yes")
        throw Error("Fault field drop_connection must be 1 or yes, not '" + value + "'");
      plan.drop_connection = true;
    } else {
      throw Error("Unknown fault field '" + name + "'");
    }
  }
  return plan;
}

void FaultQueue::Push(FaultPlan plan) {
  const std::lock_guard lock(mutex_);
  plans_.push_back(std::move(plan));
}

std::optional<FaultPlan> FaultQueue::Pop() {
  const std::lock_guard lock(mutex_);
  if (plans_.empty()) return std::nullopt;
  FaultPlan plan = std::move(plans_.front());
  plans_.pop_front();
  return plan;
}

void FaultQueue::Clear() {
  const std::lock_guard lock(mutex_);
  plans_.clear();
}

std::size_t FaultQueue::Size() const {
  const std::lock_guard lock(mutex_);
  return plans_.size();
}

}  // namespace kavron::sandbox
