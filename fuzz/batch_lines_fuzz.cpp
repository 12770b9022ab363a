// Batch files: the lines of any content, joined again and split, come back the same;
// every record line reads into trimmed fields (without quotation marks when quoting is
// on), and those fields written and read again come back the same unless the format
// cannot carry them: an empty last field of an unquoted line (its delimiter reads as
// the line's trailing one), or quoting with the space or the quotation mark as the
// delimiter (quotation marks read as spaces).
//
// Input: the delimiter, a byte whose lowest bit turns quoting on, then the file's content.
#include <string>
#include <vector>

#include "batch/batch_file.h"
#include "batch/batch_line.h"
#include "fuzz/fuzz_support.h"

namespace {

using kavron::fuzz::Require;

bool Trimmed(const std::string& field) {
  return field.empty() ||
         (static_cast<unsigned char>(field.front()) > ' ' && static_cast<unsigned char>(field.back()) > ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const kavron::LineFormat format{static_cast<char>(data[0]), (data[1] & 1) != 0};
  const std::string_view content = kavron::fuzz::AsText(data + 2, size - 2);

  const kavron::BatchLines split = kavron::SplitBatchLines(content);
  const std::vector<std::string> lines(split.begin(), split.end());
  Require(split.size() == lines.size(), "every line is counted");
  for (std::size_t i = 0; i < lines.size(); ++i)
    Require(split[lines.size() - 1 - i] == lines[lines.size() - 1 - i], "a line read out of order is the line");
  std::string joined;
  kavron::WriteBatchLines(split, [&joined](std::string_view piece) { joined += piece; });
  Require(joined == kavron::JoinBatchLines(lines), "lines written in blocks are the lines joined");
  const kavron::BatchLines again = kavron::SplitBatchLines(joined);
  Require(std::vector<std::string>(again.begin(), again.end()) == lines, "lines joined and split come back");
  kavron::BatchLines rest = split;
  rest.RemoveFirst(lines.size() / 2);
  Require(std::vector<std::string>(rest.begin(), rest.end()) ==
              std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2), lines.end()),
          "the lines left after the first leave are the rest");

  const bool quotes_read_as_delimiters = format.quoted && (format.delimiter == ' ' || format.delimiter == '"');
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = kavron::ReadRecordLine(line, format);
    Require(kavron::RecordFieldCount(line, format) == fields.size(), "the fields counted are the fields read");
    std::vector<std::string> reused = {"left", "from", "another", "line", "of", "more", "fields", "than", "most"};
    kavron::ReadRecordLine(line, format, reused);
    Require(reused == fields, "fields read into used strings are the fields read");
    for (const std::string& field : fields) {
      Require(Trimmed(field), "fields are trimmed", field);
      Require(!format.quoted || field.find('"') == std::string::npos, "quoted fields lose their quotation marks",
              field);
    }
    const bool last_field_lost = !format.quoted && fields.size() > 1 && fields.back().empty();
    if (quotes_read_as_delimiters || last_field_lost) continue;
    const std::string written = kavron::WriteRecordLine(fields, format);
    Require(kavron::ReadRecordLine(written, format) == fields, "fields written and read come back", written);
  }
  return 0;
}
