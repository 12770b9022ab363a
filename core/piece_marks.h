#pragma once

#include <cstddef>
#include <string_view>

namespace kavron {

// What the reply parser asks of a piece, gathered in one pass over its characters.
struct PieceMarks {
  static constexpr std::size_t npos = std::string_view::npos;

  bool reply_start = false;                 // "<reply"
  bool reply_end = false;                   // "</reply>"
  bool datablock_start = false;             // "<datablock>"
  bool datablock_end = false;               // "</datablock>"
  bool response_url = false;                // "responseurl"
  std::size_t first_gt = npos;              // offset in the piece of its first ">"
  std::size_t first_end_tag_opener = npos;  // offset in the piece of its first "</"
};

// Reads text from front up to the ">" of the first "><" at or after it and returns the
// length of that piece (0 when there is no "><": the piece is then empty and marks stays
// empty). marks is filled for the piece.
std::size_t ScanToCut(std::string_view text, std::size_t front, PieceMarks& marks);

// Adds to marks, which hold the marks of the piece text[front, end_before), those of the
// longer piece text[front, end), reading only the new part. A piece ends with ">" (or
// with ">/", grown from the piece ">"), which no marker holds but as its last character,
// so no marker begins in the old part and ends in the new one.
void ScanExtension(std::string_view text, std::size_t front, std::size_t end_before, std::size_t end,
                   PieceMarks& marks);

}  // namespace kavron
