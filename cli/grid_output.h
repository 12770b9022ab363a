#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

#include "grid/memory_grid.h"

namespace kavron::cli {

// The writers below show what a grid shows: every row inside its row count, the header
// row first, each with every cell inside its column count. They walk the cells written,
// row by row, and write a run of empty cells at once, so that a wide grid that holds
// little costs what it holds and what is written.

enum class OutputFormat { kTsv, kCsv, kJson, kTable };

// The names --format takes, in the order the help lists them.
inline constexpr std::string_view kOutputFormatNames[] = {"tsv", "csv", "json", "table"};
std::optional<OutputFormat> OutputFormatNamed(std::string_view name);

// An aligned table for a terminal, else TSV for a program to read.
OutputFormat DefaultOutputFormat(bool out_is_terminal);

// One line per row, cells separated by TAB. A backslash, TAB, LF or CR inside a cell
// is written \\, \t, \n or \r, so that every row stays one line of as many cells.
void WriteTsv(std::ostream& out, const MemoryGrid& grid);

// RFC 4180, up to the last column that holds a text in some row (as the window's
// Export CSV): rows end in CR LF; a cell holding a comma, a quotation mark, CR or LF
// stands in quotation marks, its quotation marks doubled. The cells of padded_columns
// (a report's amount column and its header, padded on the left to 15 characters to
// align them) are written without the blanks they begin with.
void WriteCsv(std::ostream& out, const MemoryGrid& grid, std::span<const int> padded_columns = {});

// The rows in columns as wide as their widest cell (counted in characters), two
// blanks between columns, a rule of dashes under the header row; columns whose cells
// are all empty are left out and lines carry no trailing blanks. Line ends and TABs
// inside a cell show as blanks.
void WriteTable(std::ostream& out, const MemoryGrid& grid);

// The rows below the header row as a JSON array of objects, one member per cell that
// holds a text (an empty cell gives none), named by the header row's text in its column;
// from the second column of a name on, the name is numbered ("amount_2", ...). The
// cells of padded_columns, their header too, without the blanks they begin with.
void WriteJsonObjects(std::ostream& out, const MemoryGrid& grid, std::span<const int> padded_columns = {});

}  // namespace kavron::cli
