#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kavron::cli {

// Output gathered into blocks, each handed to the stream in one call. A long run of one
// unit (the separators of a row of empty cells) is written from a block that holds the
// unit over and over, so that a run of millions costs a few calls and no copying.
class BlockWriter {
 public:
  explicit BlockWriter(std::ostream& out) : out_(out) {}
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;
  ~BlockWriter() { Flush(); }

  void Put(char c) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = c;
  }
  void Put(std::string_view text);
  // unit count times.
  void PutRepeated(std::string_view unit, std::size_t count);
  // Hands what is gathered to the stream.
  void Flush();

 private:
  static constexpr std::size_t kBlock = 64 * 1024;

  std::ostream& out_;
  std::array<char, kBlock> buffer_;
  std::size_t used_ = 0;
  std::string run_unit_;  // the unit run_ repeats
  std::string run_;
};

}  // namespace kavron::cli
