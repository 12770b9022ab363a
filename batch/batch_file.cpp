/*
 * Splits the bytes of a batch file into views of its lines and writes lines back with CR LF.
 * LineEnd and NextStart hold the one rule for where a line ends, and the constructor's count, the
 * indexed access and the iterator all go through them, so they agree on the numbering. The views
 * point into the shared buffer and stay good only while some BatchLines still holds it.
 */
#include "batch/batch_file.h"

#include <stdexcept>

#include "platform/atomic_file.h"
#include "platform/read_file.h"

namespace kavron {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Where the line starting at start ends (its line end, or the end of content).
std::size_t LineEnd(std::string_view content, std::size_t start) {
  const char* const begin = content.data();
  const char* const stop = begin + content.size();
  for (const char* p = begin + start; p != stop; ++p) {
    if (*p == '\r' || *p == '\n') return static_cast<std::size_t>(p - begin);
  }
  return content.size();
}

// Where the line after the one that ends at end starts.
std::size_t NextStart(std::string_view content, std::size_t end) {
  if (end == content.size()) return end;
  // CR LF counts as one line end: in "a\r\nb" the line ends at 1 and the next starts at 3. A step
  // of one would put an empty line between them.
  if (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') return end + 2;
  return end + 1;
}

}  // namespace

BatchLines::const_iterator::const_iterator(std::string_view content, std::size_t start, std::size_t left)
    : content_(content), left_(left) {
  const std::size_t end = LineEnd(content_, start);
  line_ = content_.substr(start, end - start);
  next_ = NextStart(content_, end);
}

BatchLines::const_iterator& BatchLines::const_iterator::operator++() {
  // On the last line only left_ drops to 0, which is all that the comparison with end() looks at.
  if (--left_ > 0) *this = const_iterator(content_, next_, left_);
  return *this;
}

BatchLines::BatchLines(std::string bytes) {
  auto content = std::make_shared<Content>();
  content->bytes = std::move(bytes);
  const std::string_view text = content->bytes;
  std::size_t start = 0;
  while (start < text.size()) {
    if (size_ % kStride == 0) content->starts.push_back(start);
    ++size_;
    start = NextStart(text, LineEnd(text, start));
  }
  content->starts.shrink_to_fit();
  content_ = std::move(content);
}

std::size_t BatchLines::StartOf(std::size_t index) const {
  const std::string_view text = content_->bytes;
  std::size_t at = index - index % kStride;
  std::size_t start = content_->starts[index / kStride];
  if (known_index_ <= index && known_index_ > at) {
    at = known_index_;
    start = known_start_;
  }
  for (; at < index; ++at) start = NextStart(text, LineEnd(text, start));
  known_index_ = index;
  known_start_ = start;
  return start;
}

std::string_view BatchLines::operator[](std::size_t index) const {
  const std::string_view text = content_->bytes;
  const std::size_t start = StartOf(first_ + index);
  return text.substr(start, LineEnd(text, start) - start);
}

std::string_view BatchLines::at(std::size_t index) const {
  if (index >= size_) throw std::out_of_range("BatchLines::at");
  return (*this)[index];
}

BatchLines::const_iterator BatchLines::begin() const {
  // A default or cleared object has no content_, so it must not be reached for here.
  if (empty()) return end();
  return const_iterator(content_->bytes, StartOf(first_), size_);
}

void BatchLines::RemoveFirst(std::size_t count) {
  if (count >= size_) {
    clear();
    return;
  }
  // Only the window moves. The starts stay numbered from the content's first line, which is why
  // callers of StartOf add first_.
  first_ += count;
  size_ -= count;
}

BatchLines SplitBatchLines(std::string_view content) { return BatchLines(std::string(content)); }

void WriteBatchLines(const BatchLines& lines, const ContentSink& write) {
  BlockSink block(write);
  for (const std::string_view line : lines) {
    block.Put(line);
    block.Put(kLineEnd);
  }
  // Without this the last block, still below the sink's limit, would be lost.
  block.Flush();
}

std::string JoinBatchLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + kLineEnd.size();
  std::string content;
  content.reserve(size);
  for (const std::string& line : lines) {
    content += line;
    content += kLineEnd;
  }
  return content;
}

BatchLines ReadBatchFile(const std::string& path) { return BatchLines(ReadRegularFile(path)); }

void WriteBatchFile(const std::string& path, const BatchLines& lines) {
  WriteFileAtomically(path, [&lines](const ContentSink& write) { WriteBatchLines(lines, write); });
}

void WriteBatchFile(const std::string& path, const std::vector<std::string>& lines) {
  WriteFileAtomically(path, JoinBatchLines(lines));
}

}  // namespace kavron
