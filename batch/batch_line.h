#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kavron {

// How the lines of one batch file are written: the delimiter between fields and
// whether every field stands in quotation marks. A file carries no sign of either:
// the reader must be given the options the file was written with.
struct LineFormat {
  char delimiter = ',';
  bool quoted = false;
};

// The fields of one record line (without its line end). One delimiter at the very end
// is dropped; with quoting on, every quotation mark becomes a space first, wherever it
// stands (a quoted delimiter still ends a field); then the line is split at every
// delimiter and each field trimmed of the characters with codes 0 to 32. There are
// always as many fields as delimiters left plus one (an empty line gives one empty
// field), so a record fits the import data definition when that count equals the
// definition's. Lines of any length are read whole.
std::vector<std::string> ReadRecordLine(std::string_view line, const LineFormat& format);
// The same into fields, whose strings are reused (a run reads every record into one).
void ReadRecordLine(std::string_view line, const LineFormat& format, std::vector<std::string>& fields);
// The number of fields ReadRecordLine gives for line, without making them.
std::size_t RecordFieldCount(std::string_view line, const LineFormat& format);

// One record line of values, without a line end: each value in quotation marks when
// quoting is on (nothing in it escaped), the delimiter between two values, none after
// the last.
std::string WriteRecordLine(const std::vector<std::string>& values, const LineFormat& format);
// The same line appended to line.
void AppendRecordLine(std::string& line, std::initializer_list<std::string_view> values, const LineFormat& format);

}  // namespace kavron
