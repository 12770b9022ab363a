#pragma once

#include <QFont>
#include <array>
#include <string>
#include <string_view>

namespace kavron::ui {

// What a font's printable ASCII characters measure alone and in pairs, for two ways of
// knowing a text's width (QFontMetrics::horizontalAdvance) without shaping it:
// - Bound: an upper limit, the sum of the characters' advances and of what each pair
//   adds when drawn together (kerning that widens), rounded up; no limit (INT_MAX) for a
//   text holding any other character, which may be drawn from another font.
// - SameWidthKey: when the ten digits have one advance and every other character pairs
//   with each of them alike (as in fonts whose digits line up in columns), the text with
//   every digit made "0", which is exactly as wide; texts that differ only in their
//   digits ("INVOICE-1234", "INVOICE-5678") are then measured once.
// Each font is measured once (about 9,000 pairs), for all the grids that use it.
class AsciiMetrics {
 public:
  static const AsciiMetrics& For(const QFont& font);

  explicit AsciiMetrics(const QFont& font);

  int Bound(std::string_view text) const;
  // Whether every printable ASCII character has one advance and every pair of them is
  // exactly as wide as its two advances: then any two texts of printable ASCII of the
  // same length are exactly as wide.
  bool Monospaced() const { return monospaced_; }
  // key holds the text itself when the digits are not alike or the text holds a
  // character that is not printable ASCII.
  void SameWidthKey(std::string_view text, std::string& key) const;

 private:
  static constexpr int kFirst = ' ';
  static constexpr int kCount = '~' - ' ' + 1;

  std::array<double, kCount> advance_{};
  std::array<std::array<double, kCount>, kCount> pair_widening_{};
  bool digits_alike_ = false;
  bool monospaced_ = false;
};

}  // namespace kavron::ui
