/*
 * Cuts a UTF-8 line to at most cap code points and notes how many were left out.
 */
#include "log/viewer/display_line.h"

namespace kavron {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

QString DisplayLine(std::string_view line, std::size_t cap) {
  std::size_t end = 0;
  for (std::size_t shown = 0; end < line.size() && shown < cap; ++shown) {
    ++end;
    while (end < line.size() && IsContinuationByte(line[end])) ++end;
  }
  const QString shown = QString::fromUtf8(line.data(), static_cast<qsizetype>(end));
  if (end == line.size()) return shown;
  std::size_t left_out = 0;
  for (std::size_t i = end; i < line.size(); ++i) {
    if (!IsContinuationByte(line[i])) ++left_out;
  }
  // With a cap of 3, "abcde" shows "abc" and a note of +2 characters.
  return shown + QStringLiteral(u" \u2026 [+%1 characters]").arg(left_out);
}

}  // namespace kavron
