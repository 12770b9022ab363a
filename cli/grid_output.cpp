#include "cli/grid_output.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "cli/block_writer.h"
#include "cli/json_text.h"

namespace kavron::cli {

namespace {

// The rows a grid shows, each as its texts inside the column count, columns rising;
// the empty ones are left out.
class ShownRows {
 public:
  explicit ShownRows(const MemoryGrid& grid)
      : cells_(grid.Cells()), rows_(std::max(grid.RowCount(), 0)), cols_(std::max(grid.ColCount(), 0)) {}

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  template <class Text>
  void ForEachText(int row, Text&& text) const {
    for (const GridCells::Entry& entry : cells_.RowCells(row)) {
      if (entry.col >= cols_) break;
      if (!entry.text.empty()) text(entry.col, std::string_view(entry.text));
    }
  }

 private:
  const GridCells& cells_;
  int rows_;
  int cols_;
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

// Every row as its cells with sep between them and row_end after them; put_cell
// writes a cell's text.
template <class PutCell>
void WriteDelimited(std::ostream& stream, const MemoryGrid& grid, std::string_view sep, std::string_view row_end,
                    PutCell&& put_cell) {
  const ShownRows rows(grid);
  BlockWriter out(stream);
  const std::size_t row_seps = rows.Cols() > 0 ? static_cast<std::size_t>(rows.Cols() - 1) : 0;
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

bool TableBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters of UTF-8 text: every byte but the continuation bytes.
std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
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
  WriteDelimited(out, grid, "\t", "\n",
                 [](BlockWriter& writer, std::string_view cell) { PutEscaped(writer, cell, TsvEscape); });
}

void WriteCsv(std::ostream& out, const MemoryGrid& grid) { WriteDelimited(out, grid, ",", "\r\n", PutCsvCell); }

// A column starts where the one before it ends, plus two blanks. A line is written up to
// the end of its last text that is not blank: the blanks before a text (the padding of
// the columns before it) are written only when such a text follows.
void WriteTable(std::ostream& stream, const MemoryGrid& grid) {
  const ShownRows rows(grid);
  std::vector<std::size_t> widths(static_cast<std::size_t>(rows.Cols()));
  for (int r = 0; r < rows.Rows(); ++r) {
    rows.ForEachText(r, [&](int col, std::string_view text) {
      std::size_t& width = widths[static_cast<std::size_t>(col)];
      width = std::max(width, CharacterCount(text));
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
      written = start + CharacterCount(shown);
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

void WriteJsonRows(std::ostream& stream, const MemoryGrid& grid) {
  const ShownRows rows(grid);
  BlockWriter out(stream);
  // The empty cells of columns from to to - 1.
  const auto put_empty = [&out](int from, int to) {
    if (from >= to) return;
    if (from == 0) {
      out.Put("\"\"");
      ++from;
    }
    out.PutRepeated(",\"\"", static_cast<std::size_t>(to - from));
  };
  out.Put('[');
  for (int r = 0; r < rows.Rows(); ++r) {
    if (r > 0) out.Put(',');
    out.Put('[');
    int next = 0;  // the first column not yet written
    rows.ForEachText(r, [&](int col, std::string_view text) {
      put_empty(next, col);
      if (col > 0) out.Put(',');
      out.Put(JsonString(text));
      next = col + 1;
    });
    put_empty(next, rows.Cols());
    out.Put(']');
  }
  out.Put(']');
}

}  // namespace kavron::cli
