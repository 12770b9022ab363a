/*
 * Splits the byte stream of a connection into whole HTTP requests and keeps each one raw and
 * parsed. For each connection Serve builds a reader of its own and loops: take the next request,
 * record it, send the canned reply. The reader finds the end of the head first and then learns
 * from its Content-Length how much body to wait for. Connection threads share one request list,
 * which Requests copies under the same lock.
 */
#include "tests/support/network/recording_peer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "platform/text.h"

namespace kavron::testing {

namespace {

std::size_t ContentLength(std::string_view head) {
  for (const auto& [name, value] : ParseRequestBytes(head).headers) {
    if (!text::EqualsIgnoringCase(name, "Content-Length")) continue;
    std::size_t length = 0;
    std::from_chars(value.data(), value.data() + value.size(), length);
    return length;
  }
  return 0;
}

}  // namespace

// Retries a receive that a signal interrupted, as Fill takes a result below 0 for the end of the
// connection.
HttpRequestReader::HttpRequestReader(int fd)
    : read_([fd](char* data, std::size_t size) -> long {
        while (true) {
          const ssize_t got = ::recv(fd, data, size, 0);
          if (got >= 0 || errno != EINTR) return got;
        }
      }) {}

std::optional<std::string> HttpRequestReader::Next() {
  if (start_ == buffer_.size()) {  // everything read is handed out: start afresh
    buffer_.clear();
    start_ = 0;
  }
  std::size_t head_end;
  std::size_t searched = start_;
  while ((head_end = buffer_.find("\r\n\r\n", searched)) == std::string::npos) {
    // The terminator may be split between two reads, so the search goes back 3 bytes: with 10
    // bytes ending in \r\n\r it resumes at 7 and matches once the last \n comes. It stops at
    // start_ so as not to search the previous request.
    searched = std::max(start_, buffer_.size() < 3 ? 0 : buffer_.size() - 3);
    if (!Fill()) return std::nullopt;
  }
  const std::string_view head = std::string_view(buffer_).substr(start_, head_end - start_);
  // Worked out before the next Fill, which may reallocate buffer_ and leave head dangling.
  const std::size_t end = head_end + 4 + ContentLength(head);
  while (buffer_.size() < end) {
    if (!Fill()) return std::nullopt;
  }
  std::string request = buffer_.substr(start_, end - start_);
  start_ = end;
  return request;
}

bool HttpRequestReader::Fill() {
  char chunk[16384];
  const long got = read_(chunk, sizeof chunk);
  if (got <= 0) return false;
  buffer_.append(chunk, static_cast<std::size_t>(got));
  return true;
}

sandbox::ReceivedRequest ParseRequestBytes(std::string_view bytes) {
  sandbox::ReceivedRequest request;
  const std::size_t head_end = bytes.find("\r\n\r\n");
  const std::string_view head = bytes.substr(0, head_end);
  if (head_end != std::string_view::npos) request.body = bytes.substr(head_end + 4);

  std::size_t line_start = 0;
  bool first = true;
  while (line_start < head.size()) {
    std::size_t line_end = head.find("\r\n", line_start);
    // The last line has no line break after it; line_start then lands 2 past the end of head and
    // the loop stops.
    if (line_end == std::string_view::npos) line_end = head.size();
    const std::string_view line = head.substr(line_start, line_end - line_start);
    line_start = line_end + 2;
    if (first) {
      request.request_line = line;
      first = false;
      continue;
    }
    const std::size_t colon = line.find(':');
    // A line without a colon is kept as a name with an empty value.
    std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return request;
}

std::string CannedHttpReply(int status, std::string_view reason, std::string_view content_type, std::string_view body) {
  std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  if (!content_type.empty()) reply += "Content-Type: " + std::string(content_type) + "\r\n";
  reply += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  reply += body;
  return reply;
}

RecordingPeer::RecordingPeer(std::string canned_reply)
    : canned_reply_(std::move(canned_reply)), peer_([this](int fd) { Serve(fd); }) {}

std::vector<PeerRequest> RecordingPeer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

void RecordingPeer::Serve(int fd) {
  HttpRequestReader reader(fd);
  while (std::optional<std::string> bytes = reader.Next()) {
    {
      // The lock ends with this block, so a slow send does not hold up Requests or the other
      // connections.
      const std::lock_guard lock(mutex_);
      requests_.push_back({*bytes, ParseRequestBytes(*bytes)});
    }
    if (!SendAll(fd, canned_reply_)) return;
  }
}

}  // namespace kavron::testing
