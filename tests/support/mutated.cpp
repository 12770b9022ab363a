/*
 * Damages a text with one to four random edits, each choice drawn from the caller's generator, so
 * the draws advance its state for the next call.
 */
#include "tests/support/mutated.h"

#include <algorithm>
#include <string_view>

namespace kavron::testing {

std::string Mutated(std::string text, std::mt19937& random) {
  static constexpr std::string_view kBytes =
      "<>/&;:=\"' \x01\xff"
      "ax0";
  const auto at = [&] { return std::uniform_int_distribution<std::size_t>(0, text.size())(random); };
  const int changes = std::uniform_int_distribution<int>(1, 4)(random);
  for (int i = 0; i < changes && !text.empty(); ++i) {
    // May equal the size; the length is then 0 and the edit changes nothing. With size 10, from 8
    // and 40 drawn, the length is 2.
    const std::size_t from = at();
    const std::size_t length =
        std::min<std::size_t>(std::uniform_int_distribution<std::size_t>(1, 40)(random), text.size() - from);
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
      case 0:
        text.resize(from);
        break;
      case 1:
        text.erase(from, length);
        break;
      case 2:
        text.insert(from, text.substr(from, length));
        break;
      default:
        if (from < text.size())
          text[from] = kBytes[std::uniform_int_distribution<std::size_t>(0, kBytes.size() - 1)(random)];
    }
  }
  return text;
}

}  // namespace kavron::testing
