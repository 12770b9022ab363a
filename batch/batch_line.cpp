/*
 * Splits record lines into fields, counts those fields, and writes lines from values. Reading and
 * counting share the same view of each byte and the same dropping of a last delimiter, so a count
 * made beforehand agrees with the later split.
 */
#include "batch/batch_line.h"

#include <algorithm>

namespace kavron {
namespace {

constexpr char kQuotationMark = '"';

}  // namespace

std::vector<std::string> ReadRecordLine(std::string_view line, const LineFormat& format) {
  std::vector<std::string> fields;
  ReadRecordLine(line, format, fields);
  return fields;
}

namespace {

// A byte of a line as the split sees it: with quoting on, a quotation mark is a space.
char AsSplit(char c, const LineFormat& format) { return format.quoted && c == kQuotationMark ? ' ' : c; }

// The cast keeps bytes from 128 up, as in UTF-8 text, from being negative and so taken for blanks.
bool Blank(char c, const LineFormat& format) { return static_cast<unsigned char>(AsSplit(c, format)) <= ' '; }

// The line without one delimiter at its very end.
std::string_view WithoutTrailingDelimiter(std::string_view line, const LineFormat& format) {
  // Only one goes: "a,b," has two fields, but "a,b,," has three, the last one empty.
  if (!line.empty() && line.back() == format.delimiter) line.remove_suffix(1);
  return line;
}

}  // namespace

// The line must not point into fields, whose strings are overwritten while it is read. With
// quoting on, "1,5" in quotation marks still gives two fields, 1 and 5.
void ReadRecordLine(std::string_view line, const LineFormat& format, std::vector<std::string>& fields) {
  line = WithoutTrailingDelimiter(line, format);
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0;; ++i) {
    // The index runs one past the end, so that the last field is closed by the same code as the
    // others.
    if (i < line.size() && AsSplit(line[i], format) != format.delimiter) continue;
    std::string_view field = line.substr(start, i - start);
    while (!field.empty() && Blank(field.front(), format)) field.remove_prefix(1);
    while (!field.empty() && Blank(field.back(), format)) field.remove_suffix(1);
    if (count == fields.size()) fields.emplace_back();
    std::string& value = fields[count++];
    value.assign(field);
    // Marks at the ends were trimmed as blanks; this turns those left inside into spaces.
    if (format.quoted) std::replace(value.begin(), value.end(), kQuotationMark, ' ');
    if (i == line.size()) break;
    start = i + 1;
  }
  // Drops the fields left over from a longer record read before.
  fields.resize(count);
}

std::size_t RecordFieldCount(std::string_view line, const LineFormat& format) {
  line = WithoutTrailingDelimiter(line, format);
  return 1 + static_cast<std::size_t>(std::count_if(line.begin(), line.end(),
                                                    [&](char c) { return AsSplit(c, format) == format.delimiter; }));
}

namespace {

template <typename Values>
void AppendValues(std::string& line, const Values& values, const LineFormat& format) {
  // A flag is needed because line may already hold text when values are appended to it.
  bool first = true;
  for (const std::string_view value : values) {
    if (!first) line += format.delimiter;
    first = false;
    if (format.quoted) line += kQuotationMark;
    line += value;
    if (format.quoted) line += kQuotationMark;
  }
}

}  // namespace

std::string WriteRecordLine(const std::vector<std::string>& values, const LineFormat& format) {
  std::string line;
  AppendValues(line, values, format);
  return line;
}

void AppendRecordLine(std::string& line, std::initializer_list<std::string_view> values, const LineFormat& format) {
  AppendValues(line, values, format);
}

}  // namespace kavron
