/*
 * Measures a font's 95 printable ASCII characters alone and in pairs, then answers width questions
 * from those tables. The constructor does all the measuring; Bound and SameWidthKey only read the
 * results.
 */
#include "ui/ascii_metrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace kavron::ui {

const AsciiMetrics& AsciiMetrics::For(const QFont& font) {
  // The windows' grids share a font or two; the metrics of one are 70 KB.
  static QHash<QString, std::shared_ptr<const AsciiMetrics>> measured;
  // A font not seen before gets a null entry here, filled in place below. The metrics lie behind a
  // pointer, so references returned earlier stay valid when the table grows.
  std::shared_ptr<const AsciiMetrics>& metrics = measured[font.key()];
  if (!metrics) metrics = std::make_shared<const AsciiMetrics>(font);
  return *metrics;
}

AsciiMetrics::AsciiMetrics(const QFont& font) {
  const QFontMetricsF metrics(font);
  for (int c = 0; c < kCount; ++c) advance_[c] = metrics.horizontalAdvance(QLatin1Char(static_cast<char>(kFirst + c)));
  // What each pair adds to or takes from its two advances.
  std::array<std::array<double, kCount>, kCount> pair_change{};
  for (int a = 0; a < kCount; ++a) {
    for (int b = 0; b < kCount; ++b) {
      const char chars[] = {static_cast<char>(kFirst + a), static_cast<char>(kFirst + b)};
      pair_change[a][b] = metrics.horizontalAdvance(QString::fromLatin1(chars, 2)) - advance_[a] - advance_[b];
      // A pair that draws closer counts as 0, which keeps Bound an upper limit: advances 7 and 6
      // drawn 12 wide change by -1, and Bound still adds 13.
      pair_widening_[a][b] = std::max(0.0, pair_change[a][b]);
    }
  }
  monospaced_ = true;
  for (int a = 0; a < kCount; ++a) {
    monospaced_ = monospaced_ && advance_[a] == advance_[0];
    for (int b = 0; b < kCount; ++b) monospaced_ = monospaced_ && pair_change[a][b] == 0;
  }
  constexpr int zero = '0' - kFirst;
  digits_alike_ = true;
  for (int d = zero; d <= '9' - kFirst; ++d) {
    digits_alike_ = digits_alike_ && advance_[d] == advance_[zero];
    for (int c = 0; c < kCount; ++c) {
      // Both orders are compared, since a character may kern differently before a digit than after
      // it.
      digits_alike_ =
          digits_alike_ && pair_change[c][d] == pair_change[c][zero] && pair_change[d][c] == pair_change[zero][c];
    }
  }
}

int AsciiMetrics::Bound(std::string_view text) const {
  double width = 0;
  int before = -1;
  for (const char ch : text) {
    // A byte of a UTF-8 sequence falls outside the table: 0xC3 gives 195 - 32 = 163.
    const int c = static_cast<unsigned char>(ch) - kFirst;
    if (c < 0 || c >= kCount) return std::numeric_limits<int>::max();
    width += advance_[c];
    if (before >= 0) width += pair_widening_[before][c];
    before = c;
  }
  return static_cast<int>(std::ceil(width));
}

void AsciiMetrics::SameWidthKey(std::string_view text, std::string& key) const {
  key.assign(text);
  const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return c >= kFirst && c < kFirst + kCount; });
  if (!digits_alike_ || !ascii) return;  // a digit beside another character is not known alike
  // "A-175" becomes "A-000"; the length stays the same.
  std::replace_if(
      key.begin(), key.end(), [](char c) { return c >= '1' && c <= '9'; }, '0');
}

}  // namespace kavron::ui
