#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

namespace kavron {

// The lines of a batch file's content, without their line ends. A line ends at CR LF,
// at a lone CR or at a lone LF; a last line without a line end is a line too, and a
// line end at the very end starts no further one (so "" has no lines and "\r\n" one
// empty line).
//
// The content is held as it was read, in one buffer, with the start of every 16th line:
// a file takes little more than its size, however short its lines. Copies share the
// buffer, and the lines that leave the front are only skipped, so both cost nothing.
// Reading the lines in order is as quick as a scan; any other line is found from the
// nearest start kept. Not for use from two threads (a line read keeps its place).
class BatchLines {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    const_iterator() = default;
    std::string_view operator*() const { return line_; }
    const std::string_view* operator->() const { return &line_; }
    const_iterator& operator++();
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return left_ == other.left_; }

   private:
    friend class BatchLines;
    const_iterator(std::string_view content, std::size_t start, std::size_t left);

    std::string_view content_;
    std::size_t next_ = 0;  // where the line after this one starts
    std::size_t left_ = 0;  // lines from this one to the end
    std::string_view line_;
  };
  using value_type = std::string_view;
  using iterator = const_iterator;
  using size_type = std::size_t;

  BatchLines() = default;
  // Splits content, which the lines keep.
  explicit BatchLines(std::string content);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The line at index (0 .. size() - 1).
  std::string_view operator[](std::size_t index) const;
  // The same; throws std::out_of_range for an index past the lines.
  std::string_view at(std::size_t index) const;
  const_iterator begin() const;
  const_iterator end() const { return {}; }

  // The first count lines leave (all of them when there are fewer).
  void RemoveFirst(std::size_t count);
  void clear() { *this = BatchLines(); }

 private:
  static constexpr std::size_t kStride = 16;

  struct Content {
    std::string bytes;
    std::vector<std::uint64_t> starts;  // of lines 0, kStride, 2 kStride, ...
  };

  // Where the line at (absolute) index starts.
  std::size_t StartOf(std::size_t index) const;

  std::shared_ptr<const Content> content_;
  std::size_t first_ = 0;  // the lines removed from the front
  std::size_t size_ = 0;
  // The line read last (absolute index) and its start: reading the next is a step on.
  mutable std::size_t known_index_ = 0;
  mutable std::size_t known_start_ = 0;
};

// The lines of a batch file's content.
BatchLines SplitBatchLines(std::string_view content);

// Hands lines to write, each followed by CR LF, in blocks of about 64 KB.
void WriteBatchLines(const BatchLines& lines, const ContentSink& write);

// The content of a batch file of lines: each line followed by CR LF.
std::string JoinBatchLines(const std::vector<std::string>& lines);

// The lines of the batch file at path. Throws kavron::Error "Cannot open file
// "<path>". <reason>" when it cannot be opened or is not a regular file, "Cannot read
// file "<path>". <reason>" when reading fails.
BatchLines ReadBatchFile(const std::string& path);

// Replaces the batch file at path by lines, each followed by CR LF, atomically (see
// WriteFileAtomically, whose errors it throws): a crash never leaves a part of it.
void WriteBatchFile(const std::string& path, const BatchLines& lines);
void WriteBatchFile(const std::string& path, const std::vector<std::string>& lines);

// Gathers small pieces into blocks of about 64 KB for a sink; what is left goes at
// Flush (not in the destructor, so that a write's error is thrown where it can be
// handled).
class BlockSink {
 public:
  explicit BlockSink(const ContentSink& write) : write_(write) { block_.reserve(kBlock); }
  BlockSink(const BlockSink&) = delete;
  BlockSink& operator=(const BlockSink&) = delete;

  void Put(std::string_view piece) {
    if (block_.size() + piece.size() > kBlock) {
      Flush();
      // A long piece goes as it is, not copied.
      if (piece.size() >= kBlock) {
        write_(piece);
        return;
      }
    }
    block_.append(piece);
  }
  void Flush() {
    if (block_.empty()) return;
    write_(block_);
    block_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;

  const ContentSink& write_;
  std::string block_;
};

}  // namespace kavron
