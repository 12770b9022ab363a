#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavron {

// An INI text file held whole in memory: read once by Load, written once by Save.
//
// Reading rules: "[name]" starts a section (the name is what lies between the first
// "[" and the last "]", blanks around it ignored); "key=value" sets a key of the
// current section (blanks around the key ignored, the value taken unchanged up to the
// line end). Lines end in LF or CR LF. Other lines, and keys before the first section,
// are kept as they are but never match. Section and key names compare with ASCII
// letter case ignored; the first matching section and key count.
//
// Writing keeps every line the program does not write (unknown sections and keys,
// comments, blank lines) in its place. A new key goes after the last key of its
// section, a new section at the end of the file. Save writes CR LF line ends.
class IniFile {
 public:
  // Whether a file that does not exist reads as an empty one or is an error.
  enum class Missing { kEmpty, kError };

  // Reads the file at path (made absolute). A missing file is an empty file, or with
  // Missing::kError the error "Unable to read <path>: No such file or directory".
  // Throws kavron::Error "Unable to read <path>: <reason>" when the file exists but
  // cannot be read, and "Unable to read <path>: It is not a regular file" at once when
  // path leads to anything but a regular file (a pipe, a device, a folder).
  static IniFile Load(const std::filesystem::path& path, Missing missing = Missing::kEmpty);

  // The value of key in section; default_value when the key is absent. A key that is
  // present with an empty value gives "".
  std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value) const;

  // The value taken as an integer (kavron::text::TryStrToInt: leading blanks and a
  // sign, decimal or hexadecimal after "$", "x" or "0x"): non-zero is true, zero false;
  // default_value when the key is absent or its value is not a number.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;

  // Sets key in section, adding the section and the key where they are missing.
  // Throws kavron::Error "Unable to write key "<key>" of section [<section>] to <full
  // path>: <why>", changing nothing, when they would not read back as written: a line
  // break in a name or the value, "]" in the section name, a key name that is empty,
  // starts with "[" or holds "=", a name starting or ending with a blank.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Writes "1" or "0".
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Writes the whole file at once (WriteFileAtomically), so a failed write leaves the
  // old file as it was. A symbolic link is written through to the file it leads to and
  // stays a link; anything but a regular file is left alone. An existing file keeps
  // its permissions. Needs write access to the folder of the file written. Throws
  // kavron::Error with the message "Unable to write to <full path>" when the file
  // cannot be written.
  void Save() const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  struct Line {
    std::string text;  // the line as read or written, without its line end
    std::string name;  // section or key name (blanks trimmed); empty for kOther
    enum class Kind { kOther, kSection, kKey } kind = Kind::kOther;
  };

  explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

  // Index of the section's header line, or lines_.size() when there is none.
  std::size_t FindSection(std::string_view section) const;
  // Index of the key's line in the section starting at header, or lines_.size().
  std::size_t FindKey(std::size_t header, std::string_view key) const;
  // The value of key in section (the line after its "="); nothing when the key is absent.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;

  std::filesystem::path path_;
  std::vector<Line> lines_;
};

}  // namespace kavron
