#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPaintDevice;

namespace kavron {

// One log line as the viewer shows it, wrapped at a width: its text is cut into pieces
// of at most kPieceLength characters (after a blank near the end of each where there
// is one), and each piece is laid out, and its glyphs shaped, only when it is first
// needed, so a long line costs only its part on screen. Every row is row_height high.
class LineLayout {
 public:
  static constexpr int kPieceLength = 2'000;

  LineLayout(QString text, const QFont& font, QPaintDevice* device, qreal width, qreal row_height);

  const QString& Text() const { return text_; }
  int Pieces() const { return static_cast<int>(starts_.size()); }
  // Where piece begins and ends in Text().
  int PieceStart(int piece) const { return starts_[static_cast<std::size_t>(piece)]; }
  int PieceEnd(int piece) const;
  // The layout of piece, its rows at y = row * row_height from 0.
  const QTextLayout& Piece(int piece);
  // Rows of piece, at least 1.
  int Rows(int piece);

 private:
  QString text_;
  QFont font_;
  QPaintDevice* device_;
  qreal width_;
  qreal row_height_;
  std::vector<int> starts_;
  std::vector<std::unique_ptr<QTextLayout>> pieces_;
};

}  // namespace kavron
