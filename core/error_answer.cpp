/*
 * Recognizes an error answer by plain substring search and cuts its message out by tag positions,
 * without parsing the XML.
 */
#include "core/error_answer.h"

#include <string.h>

#include <cstdint>

#include "platform/text.h"

namespace kavron {

// memmem: a whole report is searched, and string_view::find stops at every ">".
bool HoldsErrorAnswer(std::string_view text) {
  constexpr std::string_view kError = ">Error<";
  return memmem(text.data(), text.size(), kError.data(), kError.size()) != nullptr;
}

std::string ErrorAnswerMessage(std::string_view text) {
  using text::Pos;
  using text::Substring;
  // The start tag is 14 characters long: found at 1 with its end tag at 17, it gives 2 characters
  // from 15. Positions are signed so that two missing tags give a count of -14 instead of
  // wrapping.
  const auto p = static_cast<std::int64_t>(Pos("<responsecode>", text));
  const auto q = static_cast<std::int64_t>(Pos("</responsecode>", text));
  const auto r = static_cast<std::int64_t>(Pos("<description>", text));
  const auto s = static_cast<std::int64_t>(Pos("</description>", text));
  return "Transaction Error: " + Substring(text, p + 14, q - p - 14) +
         " response: " + Substring(text, r + 13, s - r - 13);
}

}  // namespace kavron
