/*
 * Passes the reply's verdicts on to the wrapped host while noting them, and finds the gate id in a
 * reply's text. The notes are never reset, so Result covers all that went through the object.
 */
#include "batch/reply_outcome.h"

#include "batch/journal_format.h"
#include "platform/text.h"

namespace kavron {

void ObservingHost::RaiseAcceptedCount() {
  ++accepted_;
  host_.RaiseAcceptedCount();
}

void ObservingHost::RaiseDeclinedCount() {
  ++declined_;
  host_.RaiseDeclinedCount();
}

void ObservingHost::ShowErrorAnswer(const std::string& message) {
  error_answer_ = true;
  host_.ShowErrorAnswer(message);
}

// An error answer outranks an approval, and an approval a decline, whatever order they came in.
std::string_view ObservingHost::Result() const {
  if (error_answer_) return kResultError;
  if (accepted_ > 0) return kResultApproved;
  if (declined_ > 0) return kResultDeclined;
  return kResultNoAnswer;
}

std::string GateIdOfReply(std::string_view reply) {
  // The escaped tags are tried only when the plain opening tag is absent; an opening tag without
  // its closing one ends the search.
  for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"<gateid>", "</gateid>"},
                                    {"&lt;gateid&gt;", "&lt;/gateid&gt;"}}) {
    const std::size_t start = reply.find(open);
    if (start == std::string_view::npos) continue;
    const std::size_t end = reply.find(close, start + open.size());
    if (end == std::string_view::npos) return {};
    return text::Trim(reply.substr(start + open.size(), end - start - open.size()));
  }
  return {};
}

}  // namespace kavron
