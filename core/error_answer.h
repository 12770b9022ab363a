#pragma once

#include <string>
#include <string_view>

namespace kavron {

// True when text holds the gateway's error answer: an element whose whole text is
// "Error".
bool HoldsErrorAnswer(std::string_view text);

// The message of the gateway's error answer in text: "Transaction Error: <code>
// response: <description>", each part taken between its tags ("<responsecode>",
// "<description>"); a missing element gives an empty part.
std::string ErrorAnswerMessage(std::string_view text);

}  // namespace kavron
