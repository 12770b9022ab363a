#include "batch/batch_file.h"

#include "platform/atomic_file.h"
#include "platform/read_file.h"

namespace kavron {
std::vector<std::string> SplitBatchLines(std::string_view content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(content.substr(start));
      break;
    }
    lines.emplace_back(content.substr(start, end - start));
    start = end + 1;
    if (content[end] == '\r' && start < content.size() && content[start] == '\n') ++start;
  }
  return lines;
}

std::string JoinBatchLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string content;
  content.reserve(size);
  for (const std::string& line : lines) {
    content += line;
    content += "\r\n";
  }
  return content;
}

std::vector<std::string> ReadBatchFile(const std::string& path) { return SplitBatchLines(ReadRegularFile(path)); }

void WriteBatchFile(const std::string& path, const std::vector<std::string>& lines) {
  WriteFileAtomically(path, JoinBatchLines(lines));
}

}  // namespace kavron
