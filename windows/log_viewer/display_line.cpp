#include "windows/log_viewer/display_line.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kavron {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The characters (UTF-8 lead bytes) of text, eight bytes at a time: the part left out of
// a line can be megabytes long.
std::size_t CountCharacters(std::string_view text) {
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  std::size_t continuations = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    // A continuation byte has its top bit set and the next one clear.
    continuations += static_cast<std::size_t>(std::popcount(word & kHigh & ~(word << 1)));
  }
  for (; i < text.size(); ++i) continuations += IsContinuationByte(text[i]) ? 1 : 0;
  return text.size() - continuations;
}

}  // namespace

QString DisplayLine(std::string_view line, std::size_t cap) {
  std::size_t end = 0;
  for (std::size_t shown = 0; end < line.size() && shown < cap; ++shown) {
    ++end;
    while (end < line.size() && IsContinuationByte(line[end])) ++end;
  }
  const QString shown = QString::fromUtf8(line.data(), static_cast<qsizetype>(end));
  if (end == line.size()) return shown;
  const std::size_t left_out = CountCharacters(line.substr(end));
  return shown + QStringLiteral(u" \u2026 [+%1 characters]").arg(left_out);
}

}  // namespace kavron
