#include "cli/block_writer.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace kavron::cli {

namespace {

// Runs up to this many bytes are copied into the block; longer ones written from run_.
constexpr std::size_t kCopiedRun = 256;

}  // namespace

void BlockWriter::Put(std::string_view text) {
  if (text.size() > buffer_.size() - used_) {
    Flush();
    if (text.size() >= buffer_.size() / 2) {  // as one call of its own, uncopied
      out_.write(text.data(), static_cast<std::streamsize>(text.size()));
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void BlockWriter::PutRepeated(std::string_view unit, std::size_t count) {
  if (unit.empty()) return;
  if (unit.size() * count <= kCopiedRun) {
    for (std::size_t i = 0; i < count; ++i) Put(unit);
    return;
  }
  if (unit != run_unit_) {
    run_unit_ = unit;
    run_.clear();
    while (run_.size() + unit.size() <= kBlock) run_ += unit;
  }
  const std::size_t per_run = run_.size() / unit.size();
  while (count > 0) {
    const std::size_t n = std::min(count, per_run);
    Put(std::string_view(run_.data(), n * unit.size()));
    count -= n;
  }
}

void BlockWriter::Flush() {
  if (used_ == 0) return;
  out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
  used_ = 0;
}

}  // namespace kavron::cli
