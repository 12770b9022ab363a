/*
 * Writes the lines through a C stream whose owner closes it when a write throws.
 */
#include "log/log_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/file_error.h"

namespace kavron {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void SaveLogFile(const std::vector<std::string>& lines, const std::string& path) {
  // Binary mode keeps the C library from translating the line ends written below.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw FileError("Cannot create file", path, errno);
  for (const std::string& line : lines) {
    if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size() ||
        std::fwrite("\r\n", 1, 2, file.get()) != 2) {
      throw FileError("Cannot write file", path, errno);
    }
  }
  // Buffered bytes may reach the file only on closing, so the result is checked here; release
  // keeps the owner from closing it twice.
  if (std::fclose(file.release()) != 0) throw FileError("Cannot write file", path, errno);
}

}  // namespace kavron
