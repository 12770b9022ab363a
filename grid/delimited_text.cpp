/*
 * Turns rows of a grid into delimited text in two passes over one list of row indices. The first
 * pass finds how many columns are worth writing, the second writes that many for each row, so all
 * lines of one text have the same number of fields. The other two entry points only build such a
 * list and pass it on.
 */
#include "grid/delimited_text.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace kavron {

namespace {

bool NeedsQuotes(std::string_view field, char separator) {
  return field.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos;
}

void AppendField(std::string& out, std::string_view field, char separator) {
  if (!NeedsQuotes(field, separator)) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

// The number of columns up to the last one that holds a text in any of rows.
int WrittenColumns(const Grid& grid, std::span<const int> rows) {
  int written = 0;
  for (const int row : rows) {
    // The scan runs leftwards and stops at the width found so far, so a row can only widen the
    // result: with 6 columns and written at 4, only columns 5 and 4 are read.
    for (int col = grid.ColCount() - 1; col >= written; --col) {
      if (!grid.Cell(col, row).empty()) {
        written = col + 1;
        break;
      }
    }
  }
  return written;
}

}  // namespace

std::string DelimitedRows(const Grid& grid, std::span<const int> rows, Delimiters delimiters) {
  const int columns = WrittenColumns(grid, rows);
  std::string out;
  for (const int row : rows) {
    for (int col = 0; col < columns; ++col) {
      if (col > 0) out.push_back(delimiters.separator);
      AppendField(out, grid.Cell(col, row), delimiters.separator);
    }
    out.append(delimiters.line_end);
  }
  return out;
}

std::string HeaderAndSelectedRows(const Grid& grid, std::span<const int> selected, Delimiters delimiters) {
  const int header_rows = std::min(grid.FixedRows(), grid.RowCount());
  // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
  std::vector<int> rows(static_cast<std::size_t>(std::max(0, header_rows)));
  std::iota(rows.begin(), rows.end(), 0);
  std::vector<int> body;
  for (const int row : selected) {
    if (row >= header_rows && row < grid.RowCount()) body.push_back(row);
  }
  std::sort(body.begin(), body.end());
  // unique drops only neighbouring duplicates, hence the sort before it: 5, 2, 5 becomes 2, 5.
  body.erase(std::unique(body.begin(), body.end()), body.end());
  // Tested before the body joins the header rows, so a selection of header rows alone gives an
  // empty text and not a lone header.
  if (body.empty()) return {};
  rows.insert(rows.end(), body.begin(), body.end());
  return DelimitedRows(grid, rows, delimiters);
}

std::string AllRows(const Grid& grid, Delimiters delimiters) {
  std::vector<int> rows(static_cast<std::size_t>(std::max(0, grid.RowCount())));
  std::iota(rows.begin(), rows.end(), 0);
  return DelimitedRows(grid, rows, delimiters);
}

}  // namespace kavron
