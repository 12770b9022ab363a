#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// Reading the head of an HTTP/1.x request (RFC 9112): the request line and the header
// fields, up to and including the empty line that ends them.
namespace kavron::sandbox {

struct RequestHead {
  std::string method;                                        // "POST"
  std::string target;                                        // "/wswebservices/transact.asmx?WSDL", as sent
  std::string version;                                       // "HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> headers;  // in order, empty ones too; values trimmed
  std::size_t content_length = 0;                            // 0 without a Content-Length: a request has no body then
  bool keep_alive = true;  // HTTP/1.1 unless "Connection: close"; HTTP/1.0 only with "keep-alive"

  // The value of the first header named name (ASCII case ignored); nullptr when none.
  const std::string* Header(std::string_view name) const;
  // The target up to its "?" (the path), and what follows the "?" ("" for none).
  std::string_view Path() const;
  std::string_view Query() const;
};

// A head that cannot be served: the status to answer with and why.
struct HeadError {
  int status;  // 400, 411 or 505
  std::string reason;
};

// How far HeadEnd has read a text that grows at its end.
struct HeadScan {
  std::size_t line_start = 0;  // of the line being read
  std::size_t searched = 0;    // no line end before this
  bool has_lines = false;      // a line that is not blank has been read
};

// Where the head that begins text ends: just past its empty line ("\r\n\r\n", or "\n\n"
// from a sender that ends lines with LF alone); npos while it has not come whole. Blank
// lines before the request line belong to it. scan carries what earlier calls read of
// the same text, so that a head that comes a byte at a time is read once.
std::size_t HeadEnd(std::string_view text, HeadScan& scan);

// Reads a whole head, as HeadEnd delimits it. A request line that is not "METHOD TARGET
// HTTP/1.x" (a token, a target of visible characters), a header line without a name and
// a colon, a folded header line, or a Content-Length that is not one whole number (or
// several that differ) is a 400; a Transfer-Encoding a 411 (bodies are read by their
// length only); another version than HTTP/1.0 and HTTP/1.1 a 505.
std::variant<RequestHead, HeadError> ReadRequestHead(std::string_view head);

}  // namespace kavron::sandbox
