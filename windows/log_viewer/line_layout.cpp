#include "windows/log_viewer/line_layout.h"

#include <algorithm>

namespace kavron {
namespace {

// How far back from a piece's end a blank to end it after is looked for.
constexpr int kBlankSearch = 200;

}  // namespace

LineLayout::LineLayout(QString text, const QFont& font, QPaintDevice* device, qreal width, qreal row_height)
    : text_(std::move(text)), font_(font), device_(device), width_(width), row_height_(row_height) {
  const int length = static_cast<int>(text_.size());
  int start = 0;
  do {
    starts_.push_back(start);
    int end = std::min(start + kPieceLength, length);
    if (end < length) {
      // End after a blank, so that no word is cut at a piece's end.
      for (int i = end - 1; i > end - kBlankSearch && i > start; --i) {
        if (text_[i] == u' ') {
          end = i + 1;
          break;
        }
      }
      // Keep a surrogate pair together.
      if (end - 1 > start && text_[end - 1].isHighSurrogate()) --end;
    }
    start = end;
  } while (start < length);
  pieces_.resize(starts_.size());
}

int LineLayout::PieceEnd(int piece) const {
  return piece + 1 < Pieces() ? PieceStart(piece + 1) : static_cast<int>(text_.size());
}

const QTextLayout& LineLayout::Piece(int piece) {
  std::unique_ptr<QTextLayout>& layout = pieces_[static_cast<std::size_t>(piece)];
  if (layout) return *layout;
  const int start = PieceStart(piece);
  layout = std::make_unique<QTextLayout>(text_.mid(start, PieceEnd(piece) - start), font_, device_);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  int row = 0;
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    line.setLineWidth(width_);
    line.setPosition(QPointF(0, row++ * row_height_));
  }
  layout->endLayout();
  return *layout;
}

int LineLayout::Rows(int piece) { return std::max(1, Piece(piece).lineCount()); }

}  // namespace kavron
