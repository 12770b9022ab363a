// The INI reader and writer: a file is loaded, written to and saved, then loaded again.
// Every write either reads back at once and after the reload, or is refused with its
// error and changes nothing; keys never written keep their values; saving the reloaded
// file again gives the same bytes.
//
// Input: the file's content, then NUL-separated writes: section NUL key NUL value NUL ...
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/error.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace {

using kavron::IniFile;
using kavron::fuzz::Require;

// A folder of the run's own, removed at exit. In memory where there is /dev/shm: Save
// syncs the file to disk, which would cost milliseconds a run.
class RunFolder {
 public:
  RunFolder() {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string name = (base / "ini_file_fuzz.XXXXXX").native();
    Require(::mkdtemp(name.data()) != nullptr, "a folder for the file", name);
    path_ = name;
  }
  ~RunFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A value as read; nothing when the key is absent (a value never holds a line break).
std::optional<std::string> Read(const IniFile& ini, const std::string& section, const std::string& key) {
  std::string value = ini.ReadString(section, key, "\n");
  if (value == "\n") return std::nullopt;
  return value;
}

struct Write {
  std::string section, key, value;
  bool done = false;
  std::optional<std::string> before;  // the key's value when the file was loaded
};

bool SameKey(const Write& a, const Write& b) {
  return kavron::text::EqualsIgnoringCase(a.section, b.section) && kavron::text::EqualsIgnoringCase(a.key, b.key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const RunFolder folder;
  const std::filesystem::path path = folder.Path() / "settings.INI";
  const std::string_view input = kavron::fuzz::AsText(data, size);

  const std::vector<std::string_view> pieces = kavron::fuzz::SplitAtNul(input);
  const std::vector<std::string> parts(pieces.begin(), pieces.end());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << parts[0];
  }

  IniFile ini = IniFile::Load(path);
  std::vector<Write> writes;
  for (std::size_t i = 1; i + 2 < parts.size(); i += 3) {
    Write write{parts[i], parts[i + 1], parts[i + 2], false, Read(ini, parts[i], parts[i + 1])};
    for (const Write& earlier : writes) {
      if (SameKey(earlier, write)) write.before = earlier.before;
    }
    const std::optional<std::string> now = Read(ini, write.section, write.key);
    try {
      ini.WriteString(write.section, write.key, write.value);
      write.done = true;
      Require(Read(ini, write.section, write.key) == write.value, "a write reads back at once", write.value);
    } catch (const kavron::Error& error) {
      const std::string message = error.what();
      Require(message.starts_with("Unable to write key \""), "a refused write says so", message);
      Require(Read(ini, write.section, write.key) == now, "a refused write changes nothing", message);
    }
    writes.push_back(std::move(write));
  }
  ini.Save();
  const std::string saved = ReadFile(path);

  const IniFile again = IniFile::Load(path);
  for (std::size_t i = 0; i < writes.size(); ++i) {
    std::optional<std::string> expected = writes[i].before;
    for (const Write& write : writes) {
      if (write.done && SameKey(write, writes[i])) expected = write.value;
    }
    Require(Read(again, writes[i].section, writes[i].key) == expected, "the reloaded file holds what was written",
            writes[i].section + "/" + writes[i].key);
  }
  again.Save();
  Require(ReadFile(path) == saved, "saving the reloaded file gives the same bytes", saved);
  return 0;
}
