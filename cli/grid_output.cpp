#include "cli/grid_output.h"

#include <algorithm>
#include <ostream>

#include "cli/json_text.h"

namespace kavron::cli {

namespace {

std::string TsvCell(std::string_view cell) {
  std::string out;
  out.reserve(cell.size());
  for (const char c : cell) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string CsvCell(std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(cell);
  std::string out = "\"";
  for (const char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string TableCell(std::string_view cell) {
  std::string out(cell);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return out;
}

// Characters of UTF-8 text: every byte but the continuation bytes.
std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

GridRows VisibleRows(const Grid& grid) {
  GridRows rows;
  for (int r = 0; r < grid.RowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < grid.ColCount(); ++c) rows.back().push_back(grid.Cell(c, r));
  }
  return rows;
}

std::optional<OutputFormat> OutputFormatNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kOutputFormatNames); ++i) {
    if (kOutputFormatNames[i] == name) return static_cast<OutputFormat>(i);
  }
  return std::nullopt;
}

OutputFormat DefaultOutputFormat(bool out_is_terminal) {
  return out_is_terminal ? OutputFormat::kTable : OutputFormat::kTsv;
}

void WriteTsv(std::ostream& out, const GridRows& rows) {
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out << '\t';
      out << TsvCell(row[c]);
    }
    out << '\n';
  }
}

void WriteCsv(std::ostream& out, const GridRows& rows) {
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out << ',';
      out << CsvCell(row[c]);
    }
    out << "\r\n";
  }
}

void WriteTable(std::ostream& out, const GridRows& rows) {
  GridRows cells;
  std::vector<std::size_t> widths;
  for (const std::vector<std::string>& row : rows) {
    cells.emplace_back();
    for (std::size_t c = 0; c < row.size(); ++c) {
      cells.back().push_back(TableCell(row[c]));
      if (widths.size() <= c) widths.resize(c + 1);
      widths[c] = std::max(widths[c], CharacterCount(cells.back().back()));
    }
  }
  const auto write_line = [&](const std::vector<std::string>& row) {
    std::string line;
    bool first = true;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      if (widths[c] == 0) continue;
      if (!first) line += "  ";
      first = false;
      const std::string_view cell = c < row.size() ? std::string_view(row[c]) : std::string_view();
      line += cell;
      line.append(widths[c] - CharacterCount(cell), ' ');
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  };
  for (std::size_t r = 0; r < cells.size(); ++r) {
    write_line(cells[r]);
    if (r == 0) {
      std::vector<std::string> rule;
      for (const std::size_t width : widths) rule.emplace_back(width, '-');
      write_line(rule);
    }
  }
}

std::string JsonRows(const GridRows& rows) {
  std::string json = "[";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) json += ",";
    json += "[";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) json += ",";
      json += JsonString(rows[r][c]);
    }
    json += "]";
  }
  json += "]";
  return json;
}

}  // namespace kavron::cli
