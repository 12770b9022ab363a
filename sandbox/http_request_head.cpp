/*
 * Finds where an HTTP/1.x request head stops in a growing buffer and turns it into a RequestHead,
 * or into the status and reason to refuse it with. HeadEnd keeps its progress in a HeadScan
 * between calls; ReadRequestHead then takes the stretch it delimits, splits it into lines, and
 * checks the request line before the headers. The lines are views into the caller's text, but
 * RequestHead holds copies, so the result outlives the buffer.
 */
#include "sandbox/http_request_head.h"

#include <algorithm>
#include <charconv>

#include "platform/text.h"

namespace kavron::sandbox {

namespace {

// RFC 9110 tchar: what a method and a header name are made of.
bool IsTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsTokenChar(c)) return false;
  }
  return true;
}

bool IsVisible(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    // Without the cast a byte from 0x80 up would be negative where char is signed, and be refused;
    // with it such bytes pass, and only blanks, control characters and DEL fail.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // The first search found a character, so the last one does too: for " 5 " both give 1, and the
  // length is 1 - 1 + 1 = 1.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether the comma-separated list value holds item (ASCII case ignored).
bool ListHolds(std::string_view value, std::string_view item) {
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    if (text::EqualsIgnoringCase(TrimBlanks(value.substr(0, comma)), item)) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

HeadError Bad(std::string reason) { return {400, std::move(reason)}; }

}  // namespace

const std::string* RequestHead::Header(std::string_view name) const {
  for (const auto& [header, value] : headers) {
    if (text::EqualsIgnoringCase(header, name)) return &value;
  }
  return nullptr;
}

std::string_view RequestHead::Path() const { return std::string_view(target).substr(0, target.find('?')); }

// Splits at the first "?" only: "/a?b?c" has the path "/a" and the query "b?c".
std::string_view RequestHead::Query() const {
  const std::size_t mark = target.find('?');
  return mark == std::string::npos ? std::string_view() : std::string_view(target).substr(mark + 1);
}

std::size_t HeadEnd(std::string_view text, HeadScan& scan) {
  for (;;) {
    const std::size_t lf = text.find('\n', std::max(scan.line_start, scan.searched));
    if (lf == std::string_view::npos) {
      scan.searched = text.size();
      return std::string_view::npos;
    }
    // In "GET / HTTP/1.1\r\n\r\n" the first LF is at 15 and line_start moves to 16; the next LF is
    // at 17, behind a CR at 16, so that line is blank and the result is 18.
    const bool blank = lf == scan.line_start || (lf == scan.line_start + 1 && text[scan.line_start] == '\r');
    scan.line_start = lf + 1;
    if (blank && scan.has_lines) return lf + 1;
    if (!blank) scan.has_lines = true;
  }
}

std::variant<RequestHead, HeadError> ReadRequestHead(std::string_view head) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < head.size();) {
    std::size_t lf = head.find('\n', start);
    if (lf == std::string_view::npos) lf = head.size();
    std::string_view line = head.substr(start, lf - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty() || !lines.empty()) lines.push_back(line);
    start = lf + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.empty()) return Bad("The request has no request line");

  RequestHead out;
  const std::string_view request_line = lines[0];
  const std::size_t first_space = request_line.find(' ');
  // In "GET / HTTP/1.1" the spaces are at 3 and 5, so the target is 5 - 3 - 1 = 1 character long.
  // A doubled space leaves an empty target and a third space ends up in the version; IsVisible
  // refuses both.
  const std::size_t second_space =
      first_space == std::string_view::npos ? std::string_view::npos : request_line.find(' ', first_space + 1);
  if (second_space == std::string_view::npos) return Bad("The request line is not METHOD TARGET HTTP-VERSION");
  const std::string_view method = request_line.substr(0, first_space);
  const std::string_view target = request_line.substr(first_space + 1, second_space - first_space - 1);
  const std::string_view version = request_line.substr(second_space + 1);
  if (!IsToken(method) || !IsVisible(target) || !version.starts_with("HTTP/") || !IsVisible(version)) {
    return Bad("The request line is not METHOD TARGET HTTP-VERSION");
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return HeadError{505, "Only HTTP/1.0 and HTTP/1.1 are served"};
  out.method = method;
  out.target = target;
  out.version = version;

  bool has_length = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.starts_with(' ') || line.starts_with('\t')) return Bad("A header line is folded");
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) {
      return Bad("A header line is not NAME: VALUE");
    }
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    out.headers.emplace_back(name, value);
    if (text::EqualsIgnoringCase(name, "Content-Length")) {
      std::size_t length = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
      // from_chars takes no plus sign, stops at the first character that is no digit, and reports
      // overflow, so "+5", "5, 5" and a number too big for size_t all fail. A repeated header
      // passes only with the same number.
      if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
          (has_length && length != out.content_length)) {
        return Bad("The Content-Length is not one whole number");
      }
      has_length = true;
      out.content_length = length;
    } else if (text::EqualsIgnoringCase(name, "Transfer-Encoding")) {
      return HeadError{411, "A request body must come with a Content-Length"};
    }
  }

  const std::string* connection = out.Header("Connection");
  out.keep_alive = out.version == "HTTP/1.1" ? !(connection && ListHolds(*connection, "close"))
                                             : connection != nullptr && ListHolds(*connection, "keep-alive");
  return out;
}

}  // namespace kavron::sandbox
