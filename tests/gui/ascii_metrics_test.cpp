// What the grid knows of a text's width without measuring it, held to the width the
// font gives the text (QFontMetrics, the grid's measure), and the column widths of the
// real grid, fitted from what it measured and what it skipped, held to a fit of every
// cell measured anew.
#include "ui/ascii_metrics.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <random>
#include <string>
#include <vector>

#include "grid/fit_grid_column.h"
#include "ui/string_grid.h"

namespace kavron::ui {
namespace {

int Width(const QFont& font, const std::string& text) {
  return QFontMetrics(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// Texts of the kinds the grids show: amounts padded with blanks, dates, references of
// letters and digits, pairs that kern ("AV", "To", "Wa"), ligatures ("ffi"), and texts
// of other characters.
const std::vector<std::string> kTexts = {"         12.34",
                                         "     987654.32",
                                         "2031-03-15T11:47:47.359+01:00",
                                         "INVOICE-1234-REFERENCE",
                                         "INVOICE-9870-REFERENCE",
                                         "AVATAR 10",
                                         "To 11",
                                         "Wa 7",
                                         "office 1",
                                         "ffi 8",
                                         "WAVE 0.50",
                                         "1111",
                                         "0000",
                                         "7/1",
                                         "Zo\xc3\xab 12",
                                         "\xe6\x97\xa5\xe6\x9c\xac 3",
                                         "1\t2",
                                         "m",
                                         "i",
                                         "",
                                         " ",
                                         "LT-4",
                                         "Yo 19"};

class AsciiMetricsTest : public ::testing::TestWithParam<QFont> {};

TEST_P(AsciiMetricsTest, TheBoundIsNeverBelowTheWidth) {
  const QFont font = GetParam();
  const AsciiMetrics& metrics = AsciiMetrics::For(font);
  for (const std::string& text : kTexts) EXPECT_GE(metrics.Bound(text), Width(font, text)) << text;
  // Every pair and every run of three of the letters that kern and join most.
  const std::string kerning = "AVWTYLfilo.,0147 ";
  for (const char a : kerning) {
    for (const char b : kerning) {
      for (const char c : kerning) {
        const std::string text = {a, b, c};
        ASSERT_GE(metrics.Bound(text), Width(font, text)) << text;
      }
    }
  }
}

TEST_P(AsciiMetricsTest, TextsOfOneKeyAreAsWide) {
  const QFont font = GetParam();
  const AsciiMetrics& metrics = AsciiMetrics::For(font);
  std::string key;
  for (const std::string& text : kTexts) {
    metrics.SameWidthKey(text, key);
    EXPECT_EQ(Width(font, key), Width(font, text)) << text;
  }
  // Each digit beside each printable character, on either side.
  for (char c = ' '; c <= '~'; ++c) {
    for (char d = '0'; d <= '9'; ++d) {
      for (const std::string& text : {std::string{c, d}, std::string{d, c}, std::string{c, d, c}}) {
        metrics.SameWidthKey(text, key);
        ASSERT_EQ(Width(font, key), Width(font, text)) << text;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, AsciiMetricsTest,
                         ::testing::Values(QFont(), QFont("DejaVu Sans", 15), QFont("DejaVu Sans Mono", 9),
                                           QFont("DejaVu Serif", 11)));

// Random writes, overwrites, clears and row count changes of those texts, repeated in
// many rows, then every column fitted: the widths are those of a fit of every cell.
TEST(StringGridMeasuring, ColumnsFitAsAFullRefitOfEveryCell) {
  std::mt19937 random(2024);
  for (const QFont& font : {QFont(), QFont("DejaVu Serif", 11)}) {
    StringGrid grid;
    grid.setFont(font);
    grid.show();
    grid.SetColCount(4);
    for (int step = 0; step < 3000; ++step) {
      if (random() % 50 == 0) {
        grid.SetRowCount(1 + static_cast<int>(random() % 60));
      } else {
        grid.SetCell(static_cast<int>(random() % 4), static_cast<int>(random() % 64), kTexts[random() % kTexts.size()]);
      }
      if (step % 300 != 299) continue;
      for (int col = 0; col < grid.ColCount(); ++col) {
        FitGridColumn(grid, col);
        int widest = 0;
        for (int row = 0; row < grid.RowCount(); ++row) widest = std::max(widest, Width(font, grid.Cell(col, row)));
        ASSERT_EQ(grid.ColWidth(col), widest + 4) << "column " << col << " step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace kavron::ui
