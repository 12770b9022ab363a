#include "core/piece_marks.h"

#include <array>
#include <cstring>

namespace kavron {
namespace {

constexpr std::string_view kReplyStart = "<reply";
constexpr std::string_view kReplyEnd = "</reply>";
constexpr std::string_view kDatablockStart = "<datablock>";
constexpr std::string_view kDatablockEnd = "</datablock>";
constexpr std::string_view kResponseUrl = "responseurl";

// The characters at which a marker, a ">" or the cut can begin.
enum : unsigned char { kPlain, kOpen, kClose, kR };

constexpr std::array<unsigned char, 256> kClass = [] {
  std::array<unsigned char, 256> classes{};
  classes['<'] = kOpen;
  classes['>'] = kClose;
  classes['r'] = kR;
  return classes;
}();

bool MarkerAt(const char* text, std::size_t at, std::size_t end, std::string_view marker) {
  return end - at >= marker.size() && std::memcmp(text + at, marker.data(), marker.size()) == 0;
}

// Gathers the marks of text[from, end) into marks (offsets counted from front); with
// to_cut, stops at the first "><" and returns the position of its ">", else npos.
// A marker begins with "<" or "r" and holds no ">" but as its last character, so one that
// begins before a cut ends at or before it: reading past the cut for it is safe.
std::size_t Scan(std::string_view text, std::size_t front, std::size_t from, std::size_t end, bool to_cut,
                 PieceMarks& marks) {
  const char* p = text.data();
  for (std::size_t i = from; i < end; ++i) {
    switch (kClass[static_cast<unsigned char>(p[i])]) {
      case kPlain:
        break;
      case kOpen:
        if (i + 1 < end && p[i + 1] == '/') {
          if (marks.first_end_tag_opener == PieceMarks::npos) marks.first_end_tag_opener = i - front;
          marks.reply_end = marks.reply_end || MarkerAt(p, i, end, kReplyEnd);
          marks.datablock_end = marks.datablock_end || MarkerAt(p, i, end, kDatablockEnd);
        } else {
          marks.reply_start = marks.reply_start || MarkerAt(p, i, end, kReplyStart);
          marks.datablock_start = marks.datablock_start || MarkerAt(p, i, end, kDatablockStart);
        }
        break;
      case kClose:
        if (marks.first_gt == PieceMarks::npos) marks.first_gt = i - front;
        if (to_cut && i + 1 < end && p[i + 1] == '<') return i;
        break;
      case kR:
        marks.response_url = marks.response_url || MarkerAt(p, i, end, kResponseUrl);
        break;
    }
  }
  return PieceMarks::npos;
}

}  // namespace

std::size_t ScanToCut(std::string_view text, std::size_t front, PieceMarks& marks) {
  marks = {};
  const std::size_t cut = Scan(text, front, front, text.size(), true, marks);
  if (cut == PieceMarks::npos) {
    marks = {};
    return 0;
  }
  return cut - front + 1;
}

void ScanExtension(std::string_view text, std::size_t front, std::size_t end_before, std::size_t end,
                   PieceMarks& marks) {
  Scan(text, front, end_before, end, false, marks);
}

}  // namespace kavron
