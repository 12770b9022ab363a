#pragma once

#include <span>
#include <string>
#include <string_view>

#include "grid/grid.h"

namespace kavron {

// How rows of cells are written as text: the character between fields and the end of
// every line (the last one too).
struct Delimiters {
  char separator;
  std::string_view line_end;
};

// CSV as RFC 4180 writes it: commas, CR LF line ends.
inline constexpr Delimiters kCsv{',', "\r\n"};
// Tab-separated text for the clipboard, which spreadsheets take as rows and columns
// when pasted: tabs and the desktop's LF line ends. Cells are quoted as in CSV (tab
// for comma): a cell with a tab or a line break cannot stand bare without breaking its
// row apart, and spreadsheets read quoted cells back on paste.
inline constexpr Delimiters kTsv{'\t', "\n"};

// The grid's rows in the order given, each as one line of its cells in columns 0 to
// ColCount() - 1 (cells stored beyond the count are not shown, so not written), less
// the trailing columns that are empty in every one of these rows, header included (a
// reply's grid ends in such a column). A
// field that holds the separator, a double quote, CR or LF is enclosed in double
// quotes with every double quote in it doubled; other fields are written as they
// stand, spaces included. The text's bytes are the cells' own (UTF-8).
std::string DelimitedRows(const Grid& grid, std::span<const int> rows, Delimiters delimiters);

// What Copy takes of a grid: its header rows (those below FixedRows()), then the rows
// in selected that lie below the grid's count and are not header rows, from the top
// down, each once. Empty when no selected row is such a row: nothing to copy.
std::string HeaderAndSelectedRows(const Grid& grid, std::span<const int> selected, Delimiters delimiters);

// Every row of the grid, the header first: what Export CSV writes.
std::string AllRows(const Grid& grid, Delimiters delimiters);

}  // namespace kavron
