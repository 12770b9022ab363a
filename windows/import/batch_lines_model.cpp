/*
 * Feeds the lines of a batch file to a list view and measures how wide that list must be. Drawing
 * and measuring both go through ShownPart and RowText, so the width found belongs to the text that
 * is drawn. WidestRow avoids measuring each line by grouping rows that must have equal widths.
 */
#include "windows/import/batch_lines_model.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

#include "ui/ascii_metrics.h"

namespace kavron {
namespace {

// The measured widths kept at most (then measuring starts afresh).
constexpr std::size_t kWidthsKept = 65'536;

bool Printable(char c) { return c >= ' ' && c <= '~'; }

QString RowText(std::string_view line) {
  const std::string_view shown = ShownPart(line);
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace

void BatchLinesModel::SetLines(const BatchLines& lines) {
  beginResetModel();
  lines_ = lines;
  endResetModel();
}

int BatchLinesModel::rowCount(const QModelIndex& parent) const {
  // A view counts its rows in an int: the lines past that many are not shown.
  return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(lines_.size(), INT_MAX));
}

QVariant BatchLinesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || static_cast<std::size_t>(index.row()) >= lines_.size()) {
    return {};
  }
  return RowText(lines_[static_cast<std::size_t>(index.row())]);
}

std::string_view ShownPart(std::string_view line) {
  if (line.size() <= BatchLinesModel::kShownBytes) return line;
  // If a two-byte character starts at byte 4095, byte 4096 continues it, so the cut moves back to
  // 4095 and leaves the whole character out. Reading line[end] is in range, as the line is longer
  // than kShownBytes here.
  std::size_t end = BatchLinesModel::kShownBytes;
  // A byte 10xxxxxx goes on a character begun before it.
  while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
  return line.substr(0, end);
}

int WidestRow(const BatchLines& lines, const QFont& font) {
  const QFontMetrics metrics(font);
  const bool monospaced = ui::AsciiMetrics::For(font).Monospaced();
  std::size_t longest_printable = 0;
  std::unordered_map<std::string, int> widths;
  std::string key;
  int widest = 0;
  for (const std::string_view line : lines) {
    const std::string_view shown = ShownPart(line);
    if (monospaced && std::all_of(shown.begin(), shown.end(), Printable)) {
      longest_printable = std::max(longest_printable, shown.size());
      continue;
    }
    key.assign(shown);
    // In a monospaced font "ab", TAB, "c" and "de", TAB, "f" share one key and one measurement. In
    // other fonts the key stays the exact text, so only identical rows share.
    if (monospaced) std::replace_if(key.begin(), key.end(), Printable, 'x');
    // Forgetting the widths costs only repeated measuring, since widest already holds the maximum
    // so far.
    if (widths.size() >= kWidthsKept) widths.clear();
    const auto [found, fresh] = widths.try_emplace(key, 0);
    if (fresh) found->second = metrics.horizontalAdvance(RowText(line));
    widest = std::max(widest, found->second);
  }
  if (longest_printable > 0) {
    widest = std::max(widest, metrics.horizontalAdvance(QString(static_cast<qsizetype>(longest_printable), 'x')));
  }
  return widest;
}

}  // namespace kavron
