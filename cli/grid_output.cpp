#include "cli/grid_output.h"

#include <algorithm>
#include <ostream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/block_writer.h"
#include "cli/json_text.h"
#include "platform/utf8_text.h"

namespace kavron::cli {

namespace {

// The rows a grid shows, each as its texts inside the column count, columns rising;
// the empty ones are left out. The texts of padded columns (a report's amounts, padded
// on the left to align them) are given without that padding, for the formats a program
// reads.
class ShownRows {
 public:
  explicit ShownRows(const MemoryGrid& grid, std::span<const int> padded_columns = {})
      : cells_(grid.Cells()), rows_(std::max(grid.RowCount(), 0)), cols_(std::max(grid.ColCount(), 0)) {
    for (const int col : padded_columns) {
      if (col < 0 || col >= cols_) continue;
      padded_.resize(static_cast<std::size_t>(cols_));
      padded_[static_cast<std::size_t>(col)] = true;
    }
  }

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  template <class Text>
  void ForEachText(int row, Text&& text) const {
    for (const GridCells::Entry& entry : cells_.RowCells(row)) {
      if (entry.col >= cols_) break;
      std::string_view shown(entry.text);
      if (!padded_.empty() && padded_[static_cast<std::size_t>(entry.col)]) {
        shown.remove_prefix(std::min(shown.find_first_not_of(' '), shown.size()));
      }
      if (!shown.empty()) text(entry.col, shown);
    }
  }

 private:
  const GridCells& cells_;
  int rows_;
  int cols_;
  std::vector<bool> padded_;  // by column; empty for none
};

// Writes text, each character for which escape gives a replacement written as that,
// the runs between them as they are.
template <class Escape>
void PutEscaped(BlockWriter& out, std::string_view text, Escape&& escape) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view replacement = escape(text[i]);
    if (replacement.empty()) continue;
    out.Put(text.substr(run, i - run));
    out.Put(replacement);
    run = i + 1;
  }
  out.Put(text.substr(run));
}

std::string_view TsvEscape(char c) {
  switch (c) {
    case '\\':
      return "\\\\";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    default:
      return {};
  }
}

void PutCsvCell(BlockWriter& out, std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.Put(cell);
    return;
  }
  out.Put('"');
  PutEscaped(out, cell, [](char c) { return c == '"' ? std::string_view("\"\"") : std::string_view(); });
  out.Put('"');
}

// Every row as its cells in columns 0 to cols - 1 (no text lies beyond them) with sep
// between them and row_end after them; put_cell writes a cell's text.
template <class PutCell>
void WriteDelimited(std::ostream& stream, const ShownRows& rows, int cols, std::string_view sep,
                    std::string_view row_end, PutCell&& put_cell) {
  BlockWriter out(stream);
  const std::size_t row_seps = cols > 0 ? static_cast<std::size_t>(cols - 1) : 0;
  for (int r = 0; r < rows.Rows(); ++r) {
    std::size_t seps = 0;  // written so far in the row: as many as cells before the next
    rows.ForEachText(r, [&](int col, std::string_view text) {
      out.PutRepeated(sep, static_cast<std::size_t>(col) - seps);
      seps = static_cast<std::size_t>(col);
      put_cell(out, text);
    });
    out.PutRepeated(sep, row_seps - seps);
    out.Put(row_end);
  }
}

// The columns up to the last one that holds a text in some row, header included: a
// reply's grid ends in a column that is empty in every row, which the window's Export
// CSV leaves out too.
int ColumnsWithText(const ShownRows& rows) {
  int cols = 0;
  for (int r = 0; r < rows.Rows(); ++r) {
    rows.ForEachText(r, [&](int col, std::string_view) { cols = std::max(cols, col + 1); });
  }
  return cols;
}

bool TableBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Each column's member name in the JSON objects, as JSON text with its colon: the header
// row's text in the column ("" where it holds none), and from the second column of a
// name on that name numbered ("amount_2", "amount_3"), passing over the names the header
// holds itself. Numbered names of two names never meet: the digits after the last "_"
// tell which number, and so which name, a numbered one is of.
std::vector<std::string> MemberNames(const ShownRows& rows) {
  std::vector<std::string_view> names(static_cast<std::size_t>(rows.Cols()));
  if (rows.Rows() > 0) rows.ForEachText(0, [&](int col, std::string_view text) { names[col] = text; });
  const std::unordered_set<std::string_view> in_header(names.begin(), names.end());
  std::unordered_map<std::string_view, int> given;  // how often each name was given, numbered or not
  std::vector<std::string> members;
  members.reserve(names.size());
  for (const std::string_view name : names) {
    int& times = given[name];
    std::string member(name);
    if (times++ > 0) {
      int number = times;
      do {
        member = std::string(name) + "_" + std::to_string(number++);
      } while (in_header.contains(member));
      times = number - 1;
    }
    members.push_back(JsonString(member) + ":");
  }
  return members;
}

}  // namespace

std::optional<OutputFormat> OutputFormatNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kOutputFormatNames); ++i) {
    if (kOutputFormatNames[i] == name) return static_cast<OutputFormat>(i);
  }
  return std::nullopt;
}

OutputFormat DefaultOutputFormat(bool out_is_terminal) {
  return out_is_terminal ? OutputFormat::kTable : OutputFormat::kTsv;
}

void WriteTsv(std::ostream& out, const MemoryGrid& grid) {
  const ShownRows rows(grid);
  WriteDelimited(out, rows, rows.Cols(), "\t", "\n",
                 [](BlockWriter& writer, std::string_view cell) { PutEscaped(writer, cell, TsvEscape); });
}

void WriteCsv(std::ostream& out, const MemoryGrid& grid, std::span<const int> padded_columns) {
  const ShownRows rows(grid, padded_columns);
  WriteDelimited(out, rows, ColumnsWithText(rows), ",", "\r\n", PutCsvCell);
}

// A column starts where the one before it ends, plus two blanks. A line is written up to
// the end of its last text that is not blank: the blanks before a text (the padding of
// the columns before it) are written only when such a text follows.
void WriteTable(std::ostream& stream, const MemoryGrid& grid) {
  const ShownRows rows(grid);
  std::vector<std::size_t> widths(static_cast<std::size_t>(rows.Cols()));
  for (int r = 0; r < rows.Rows(); ++r) {
    rows.ForEachText(r, [&](int col, std::string_view text) {
      std::size_t& width = widths[static_cast<std::size_t>(col)];
      width = std::max(width, text::CharacterCount(text));
    });
  }
  std::vector<std::size_t> starts(widths.size());
  std::size_t line_width = 0;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    if (widths[c] == 0) continue;
    if (line_width > 0) line_width += 2;
    starts[c] = line_width;
    line_width += widths[c];
  }

  BlockWriter out(stream);
  for (int r = 0; r < rows.Rows(); ++r) {
    std::size_t written = 0;  // characters of the line so far
    rows.ForEachText(r, [&](int col, std::string_view text) {
      const std::size_t end = text.find_last_not_of(" \t\n\r");
      if (end == std::string_view::npos) return;  // all blank: padding, unless a text follows
      const std::size_t start = starts[static_cast<std::size_t>(col)];
      out.PutRepeated(" ", start - written);
      const std::string_view shown = text.substr(0, end + 1);
      PutEscaped(out, shown,
                 [](char c) { return c != ' ' && TableBlank(c) ? std::string_view(" ") : std::string_view(); });
      written = start + text::CharacterCount(shown);
    });
    out.Put('\n');
    if (r == 0) {
      bool first = true;
      for (const std::size_t width : widths) {
        if (width == 0) continue;
        if (!first) out.Put("  ");
        first = false;
        out.PutRepeated("-", width);
      }
      out.Put('\n');
    }
  }
}

void WriteJsonObjects(std::ostream& stream, const MemoryGrid& grid, std::span<const int> padded_columns) {
  const ShownRows rows(grid, padded_columns);
  const std::vector<std::string> members = MemberNames(rows);
  BlockWriter out(stream);
  out.Put('[');
  for (int r = 1; r < rows.Rows(); ++r) {
    if (r > 1) out.Put(',');
    out.Put('{');
    bool first = true;
    rows.ForEachText(r, [&](int col, std::string_view text) {
      if (!first) out.Put(',');
      first = false;
      out.Put(members[static_cast<std::size_t>(col)]);
      out.Put(JsonString(text));
    });
    out.Put('}');
  }
  out.Put(']');
}

}  // namespace kavron::cli
