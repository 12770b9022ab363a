/*
 * Holds an INI text as a vector of lines, each tagged on loading as a header, a key or other text,
 * and answers lookups by scanning that vector. Reads go through Value, which finds the section
 * header, then the key below it, and cuts the value out of the stored line. WriteString uses the
 * same two searches to replace or insert lines in memory, and nothing reaches the disk until Save
 * joins them. Both searches report a miss as lines_.size(), so the result must be tested before it
 * is used as an index.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/text.h"

namespace kavron {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool IsBlank(std::string_view s) { return TrimBlanks(s).empty(); }

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Why section, key and value would not read back as written; empty when they would.
std::string_view WhyNotWritable(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
    return "names and values cannot hold line breaks";
  if (section.find(']') != std::string_view::npos) return "a section name cannot hold \"]\"";
  if (key.empty()) return "a key name cannot be empty";
  // With the value "1]", a key "[a" would give the line "[a=1]", which Load takes for a section
  // named "a=1".
  if (key.front() == '[') return "a key name cannot start with \"[\"";
  // Load splits at the first "=", so key "a=b" with value "c" would come back as key "a" with
  // value "b=c".
  if (key.find('=') != std::string_view::npos) return "a key name cannot hold \"=\"";
  if (TrimBlanks(section) != section || TrimBlanks(key) != key) return "names cannot start or end with a blank";
  return {};
}

}  // namespace

IniFile IniFile::Load(const std::filesystem::path& path, Missing missing) {
  // The absolute path is fixed here, so a later change of working directory does not send Save
  // elsewhere.
  IniFile ini(std::filesystem::absolute(path));
  const std::string& name = ini.path_.native();
  // Without O_NONBLOCK a pipe would block the open until a writer comes.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && missing == Missing::kEmpty) return ini;

  std::string content;
  int error = fd < 0 ? errno : 0;
  struct stat info {};
  // The check is made on the open descriptor, so the file tested is the one read below.
  if (fd >= 0 && ::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw Error("Unable to read " + name + ": It is not a regular file");
  }
  for (char buffer[65536]; fd >= 0 && error == 0;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // The reason is copied before ::close, which may overwrite errno.
    if (n < 0) error = errno;
    if (n <= 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  if (fd >= 0) ::close(fd);
  if (error != 0) throw Error("Unable to read " + name + ": " + std::strerror(error));

  bool in_section = false;
  for (std::size_t start = 0; start < content.size();) {
    std::size_t end = content.find('\n', start);
    // A last line without a line end still counts: in "a=1\nb" the second line ends at 5, and
    // start becomes 6, which ends the loop. A final "\n" adds no empty line.
    if (end == std::string::npos) end = content.size();
    std::string_view text(content.data() + start, end - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    start = end + 1;

    Line line{std::string(text), {}, Line::Kind::kOther};
    const std::string_view body = TrimBlanks(text);
    const std::size_t close = body.rfind(']');
    const std::size_t equals = body.find('=');
    // Tested before the key form, so "[a]=b" is a header. In "[ Main ]" the "]" is at 7, and the
    // six characters after "[" trim to "Main".
    if (!body.empty() && body.front() == '[' && close != std::string_view::npos) {
      line.kind = Line::Kind::kSection;
      line.name = TrimBlanks(body.substr(1, close - 1));
      in_section = true;
    } else if (in_section && equals != std::string_view::npos && equals > 0) {
      line.kind = Line::Kind::kKey;
      line.name = TrimBlanks(body.substr(0, equals));
    }
    ini.lines_.push_back(std::move(line));
  }
  return ini;
}

std::size_t IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::Kind::kSection && text::EqualsIgnoringCase(lines_[i].name, section)) return i;
  }
  return lines_.size();
}

// Stops at the next header of whatever name, so keys under a second section of the same name are
// not found.
std::size_t IniFile::FindKey(std::size_t header, std::string_view key) const {
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::Kind::kSection) break;
    if (lines_[i].kind == Line::Kind::kKey && text::EqualsIgnoringCase(lines_[i].name, key)) return i;
  }
  return lines_.size();
}

// The view points into lines_, so it holds only until a write changes them; the readers here copy
// or parse it at once.
std::optional<std::string_view> IniFile::Value(std::string_view section, std::string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) return std::nullopt;
  const std::size_t at = FindKey(header, key);
  if (at == lines_.size()) return std::nullopt;
  const std::string_view text = lines_[at].text;
  // Lines of kind kKey hold an "=", whether they come from Load or WriteString, so the search
  // cannot miss.
  return text.substr(text.find('=') + 1);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view default_value) const {
  return std::string(Value(section, key).value_or(default_value));
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool default_value) const {
  const std::optional<std::string_view> text = Value(section, key);
  std::int32_t value = 0;
  if (!text || !text::TryStrToInt(*text, value)) return default_value;
  return value != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Checked before lines_ is touched, so a refused write leaves the object unchanged.
  if (const std::string_view why = WhyNotWritable(section, key, value); !why.empty()) {
    throw Error("Unable to write key \"" + std::string(key) + "\" of section [" + std::string(section) + "] to " +
                path_.native() + ": " + std::string(why));
  }
  Line entry{std::string(key) + "=" + std::string(value), std::string(key), Line::Kind::kKey};
  const std::size_t header = FindSection(section);
  if (header == lines_.size()) {
    // Sets a new section off with one blank line, unless the file is empty or already ends in a
    // blank line.
    if (!lines_.empty() && !IsBlank(lines_.back().text)) lines_.push_back({});
    lines_.push_back({"[" + std::string(section) + "]", std::string(section), Line::Kind::kSection});
    lines_.push_back(std::move(entry));
    return;
  }
  const std::size_t at = FindKey(header, key);
  // The line is rebuilt from the trimmed name, so writing 81 over "  Port = 80" gives "Port=81".
  if (at != lines_.size()) {
    // The key keeps its spelling in the file; only the value changes.
    lines_[at].text = lines_[at].name + "=" + std::string(value);
    return;
  }
  // Starts at the header, so a section without keys gets its first one directly below it. With the
  // header at 0, a key at 1 and a blank line at 2, the new key goes in at 2 and the blank line
  // stays below it.
  std::size_t after = header;
  for (std::size_t i = header + 1; i < lines_.size() && lines_[i].kind != Line::Kind::kSection; ++i) {
    if (lines_[i].kind == Line::Kind::kKey) after = i;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(entry));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::Save() const {
  std::string content;
  for (const Line& line : lines_) {
    content += line.text;
    content += "\r\n";
  }
  try {
    WriteFileAtomically(path_.native(), content);
  } catch (const Error&) {
    throw Error("Unable to write to " + path_.native());
  }
}

}  // namespace kavron
