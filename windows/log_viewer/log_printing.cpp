#include "windows/log_viewer/log_printing.h"

#include <QFontDatabase>
#include <QFontMetricsF>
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

// Puts laid-out text lines one below the other above the page's footer, starting a new
// page when the next one does not fit. Without a painter it only counts the pages;
// with one it draws the lines and footers of the pages in the printer's range.
class PageWriter {
 public:
  PageWriter(QPrinter& printer, QPainter* painter, const QFont& font, int page_count)
      : printer_(printer),
        painter_(painter),
        font_(font),
        footer_height_(QFontMetricsF(font, &printer).height()),
        // A free line between the text and the footer.
        body_height_(printer.height() - 2 * footer_height_),
        from_(painter == nullptr ? 0 : printer.fromPage()),
        to_(painter == nullptr ? 0 : printer.toPage()),
        page_count_(page_count) {}

  // False once the pages of the range are done.
  bool Draw(const QTextLine& line) {
    if (y_ > 0 && y_ + line.height() > body_height_) NextPage();
    if (to_ != 0 && page_ > to_) return false;
    if (Printing()) line.draw(painter_, QPointF(0, y_ - line.y()));
    y_ += line.height();
    return true;
  }

  // Space left free below what was drawn last, on the same page.
  void Skip(qreal height) { y_ = std::min(y_ + height, body_height_); }

  // Draws the last page's footer; the number of pages of the whole print.
  int Finish() {
    EndPage();
    return page_;
  }

 private:
  bool Printing() const { return painter_ != nullptr && page_ >= from_ && (to_ == 0 || page_ <= to_); }

  void NextPage() {
    EndPage();
    ++page_;
    y_ = 0;
    if (Printing() && page_used_) printer_.newPage();
  }

  void EndPage() {
    if (!Printing()) return;
    painter_->setFont(font_);
    painter_->drawText(QRectF(0, printer_.height() - footer_height_, printer_.width(), footer_height_),
                       Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Page %1 of %2").arg(page_).arg(page_count_));
    page_used_ = true;
  }

  QPrinter& printer_;
  QPainter* const painter_;
  const QFont font_;
  const qreal footer_height_;
  const qreal body_height_;
  const int from_;  // 0: from the first page
  const int to_;    // 0: to the last page
  const int page_count_;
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

// The title, half a line of space, then the lines; the number of pages they took.
int PrintPages(const std::vector<std::string>& lines, const QFont& font, const QString& title, QPrinter& printer,
               PageWriter& writer) {
  QFont title_font = font;
  title_font.setBold(true);
  if (font.pointSizeF() > 0) {
    title_font.setPointSizeF(font.pointSizeF() * 1.25);
  } else {
    title_font.setPixelSize(font.pixelSize() * 5 / 4);
  }
  if (PrintLine(title, title_font, printer, writer)) {
    writer.Skip(QFontMetricsF(font, &printer).height() / 2);
    for (const std::string& line : lines) {
      if (!PrintLine(QString::fromStdString(line), font, printer, writer)) break;
    }
  }
  return writer.Finish();
}

void KeepLeastMargins(QPrinter& printer) {
  const QMarginsF chosen = printer.pageLayout().margins(QPageLayout::Millimeter);
  const QMarginsF least(kLeastPrintMargin, kLeastPrintMargin, kLeastPrintMargin, kLeastPrintMargin);
  printer.setPageMargins(QMarginsF(std::max(chosen.left(), least.left()), std::max(chosen.top(), least.top()),
                                   std::max(chosen.right(), least.right()), std::max(chosen.bottom(), least.bottom())),
                         QPageLayout::Millimeter);
}

Error OpenError(const QPrinter& printer) {
  if (!printer.outputFileName().isEmpty()) {
    return Error("Cannot create file \"" + printer.outputFileName().toStdString() + "\".");
  }
  return Error("Cannot print on \"" + printer.printerName().toStdString() + "\".");
}

}  // namespace

QFont PrintFont(const QFont& text_font) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (text_font.pointSizeF() > 0) {
    font.setPointSizeF(text_font.pointSizeF());
  } else {
    font.setPixelSize(text_font.pixelSize());
  }
  return font;
}

// Laid out twice: once to count the pages for the footers, once to draw them.
void PrintLog(const std::vector<std::string>& lines, const QFont& font, const QString& title, QPrinter& printer) {
  KeepLeastMargins(printer);
  PageWriter counter(printer, nullptr, font, 0);
  const int page_count = PrintPages(lines, font, title, printer, counter);
  QPainter painter;
  if (!painter.begin(&printer)) throw OpenError(printer);
  PageWriter writer(printer, &painter, font, page_count);
  PrintPages(lines, font, title, printer, writer);
  if (!painter.end()) throw OpenError(printer);
}

}  // namespace kavron
