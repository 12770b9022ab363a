/*
 * Changes the list first and tells the listener afterwards, so the listener already sees the new
 * state when called.
 */
#include "log/log.h"

#include <utility>

namespace kavron {

void Log::Append(std::string line) {
  lines_.push_back(std::move(line));
  if (listener_ != nullptr) listener_->LineAppended(lines_.size() - 1);
}

void Log::AppendRequest(std::string_view request) { Append(MaskSecrets(request)); }

void Log::Clear() {
  lines_.clear();
  if (listener_ != nullptr) listener_->Cleared();
}

}  // namespace kavron
