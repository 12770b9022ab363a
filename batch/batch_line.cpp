#include "batch/batch_line.h"

#include <algorithm>

#include "platform/text.h"

namespace kavron {
namespace {

constexpr char kQuotationMark = '"';

}  // namespace

std::vector<std::string> ReadRecordLine(std::string_view line, const LineFormat& format) {
  if (!line.empty() && line.back() == format.delimiter) line.remove_suffix(1);
  std::string unquoted;
  if (format.quoted) {
    unquoted.assign(line);
    std::replace(unquoted.begin(), unquoted.end(), kQuotationMark, ' ');
    line = unquoted;
  }

  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(format.delimiter, start);
    fields.push_back(text::Trim(line.substr(start, end - start)));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

namespace {

template <typename Values>
void AppendValues(std::string& line, const Values& values, const LineFormat& format) {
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
