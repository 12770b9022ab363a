// The sandbox's reading of HTTP requests. A head found at once is found where it is
// found a byte at a time; a head read is read alike once written out again (request
// line, headers in order, their values, Content-Length, keep-alive); a head refused is
// refused with 400, 411 or 505. Form data (the sandbox's fault plans, PostHTTP's
// postdata) read, written again with every byte escaped, reads the same.
//
// Input: the head's text, then optionally a NUL and form data.
#include <string>
#include <variant>

#include "fuzz/fuzz_support.h"
#include "sandbox/form_fields.h"
#include "sandbox/http_request_head.h"

namespace {

using kavron::fuzz::Require;
using kavron::sandbox::HeadError;
using kavron::sandbox::RequestHead;

std::string WrittenOut(const RequestHead& head) {
  std::string out = head.method + " " + head.target + " " + head.version + "\r\n";
  for (const auto& [name, value] : head.headers) out += name + ": " + value + "\r\n";
  return out + "\r\n";
}

std::string Escaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

void CheckHead(std::string_view text) {
  kavron::sandbox::HeadScan scan;
  const std::size_t end = kavron::sandbox::HeadEnd(text, scan);
  kavron::sandbox::HeadScan stepwise;
  std::size_t found = std::string_view::npos;
  for (std::size_t size = 0; size <= text.size() && found == std::string_view::npos; ++size) {
    found = kavron::sandbox::HeadEnd(text.substr(0, size), stepwise);
  }
  Require(found == end, "the head ends where it ends a byte at a time");
  if (end == std::string_view::npos) return;

  const auto read = kavron::sandbox::ReadRequestHead(text.substr(0, end));
  if (const auto* error = std::get_if<HeadError>(&read)) {
    Require(error->status == 400 || error->status == 411 || error->status == 505, "refused with 400, 411 or 505",
            error->reason);
    return;
  }
  const RequestHead& head = std::get<RequestHead>(read);
  const std::string again = WrittenOut(head);
  kavron::sandbox::HeadScan rescan;
  Require(kavron::sandbox::HeadEnd(again, rescan) == again.size(), "the head written out ends at its end", again);
  const auto reread = kavron::sandbox::ReadRequestHead(again);
  const auto* same = std::get_if<RequestHead>(&reread);
  Require(same != nullptr, "the head written out is read", again);
  Require(same->method == head.method && same->target == head.target && same->version == head.version &&
              same->headers == head.headers && same->content_length == head.content_length &&
              same->keep_alive == head.keep_alive,
          "the head written out reads alike", again);
}

void CheckForm(std::string_view text) {
  const auto fields = kavron::sandbox::ReadFormFields(text);
  std::string again;
  for (const auto& [name, value] : fields) {
    if (!again.empty()) again += '&';
    again += Escaped(name) + "=" + Escaped(value);
  }
  Require(kavron::sandbox::ReadFormFields(again) == fields, "form data written out reads alike", again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> pieces = kavron::fuzz::SplitAtNul(kavron::fuzz::AsText(data, size));
  // A byte at a time is quadratic: long inputs are read at once only.
  if (pieces[0].size() <= 4096) CheckHead(pieces[0]);
  if (pieces.size() > 1) CheckForm(pieces[1]);
  return 0;
}
