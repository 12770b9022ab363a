#include "log/viewer/log_printing.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>

#include "platform/error.h"

namespace kavron {
namespace {

// Long lines are laid out in pieces of this many characters, so a huge line never
// needs the layout of all its glyphs at once.
constexpr qsizetype kLayoutPiece = 2'000;

// Puts laid-out text lines one below the other, starting a new page when the next
// one does not fit, and draws those on the pages of the chosen range.
class PageWriter {
 public:
  PageWriter(QPrinter& printer, QPainter& painter)
      : printer_(printer),
        painter_(painter),
        height_(printer.height()),
        from_(printer.fromPage()),
        to_(printer.toPage()) {}

  // False once the pages of the range are done.
  bool Draw(const QTextLine& line) {
    if (y_ > 0 && y_ + line.height() > height_) NextPage();
    if (to_ != 0 && page_ > to_) return false;
    if (page_ >= from_) {
      line.draw(&painter_, QPointF(0, y_ - line.y()));
      page_used_ = true;
    }
    y_ += line.height();
    return true;
  }

 private:
  void NextPage() {
    ++page_;
    y_ = 0;
    if (page_ >= from_ && (to_ == 0 || page_ <= to_) && page_used_) printer_.newPage();
  }

  QPrinter& printer_;
  QPainter& painter_;
  const qreal height_;
  const int from_;  // 0: from the first page
  const int to_;    // 0: to the last page
  int page_ = 1;
  qreal y_ = 0;
  bool page_used_ = false;  // something was drawn on the sheet in the painter
};

// Lays out text wrapped at width and hands its lines to writer; false once the
// range is done.
bool PrintLine(const QString& text, const QFont& font, QPrinter& printer, PageWriter& writer) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  qsizetype start = 0;
  do {
    const qsizetype length = std::min(kLayoutPiece, text.size() - start);
    const bool last_piece = start + length == text.size();
    QTextLayout layout(text.mid(start, length), font, &printer);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(printer.width());
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout.endLayout();
    // A piece's last line may end inside a word: it is laid out again at the head of the
    // next piece.
    const int lines = layout.lineCount();
    const int keep = last_piece || lines == 1 ? lines : lines - 1;
    for (int i = 0; i < keep; ++i) {
      if (!writer.Draw(layout.lineAt(i))) return false;
    }
    start += keep == lines ? length : layout.lineAt(keep).textStart();
  } while (start < text.size());
  return true;
}

Error OpenError(const QPrinter& printer) {
  if (!printer.outputFileName().isEmpty()) {
    return Error("Cannot create file \"" + printer.outputFileName().toStdString() + "\".");
  }
  return Error("Cannot print on \"" + printer.printerName().toStdString() + "\".");
}

}  // namespace

void PrintLog(const std::vector<std::string>& lines, const QFont& font, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) throw OpenError(printer);
  PageWriter writer(printer, painter);
  for (const std::string& line : lines) {
    if (!PrintLine(QString::fromStdString(line), font, printer, writer)) break;
  }
  if (!painter.end()) throw OpenError(printer);
}

}  // namespace kavron
