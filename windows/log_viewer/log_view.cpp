/*
 * Draws the log's lines wrapped at the view's width, and lets the operator scroll, select and
 * copy. Scrolling works with a Row (line, piece, row within the piece), selection with a Point
 * (line, character offset), and the cached layouts lead from one to the other. Keys, wheel, scroll
 * bar and Refresh all end in ScrollTo, which sets top_, at_end_ and the bar; paintEvent then draws
 * from top_ down. The layouts hold for one width, font and log content, so a change of these must
 * call ForgetLayouts before Refresh.
 */
#include "windows/log_viewer/log_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "windows/log_viewer/display_line.h"
#include "windows/log_viewer/line_layout.h"

namespace kavron {
namespace {

constexpr int kMargin = 4;  // around the text, as a text edit has
constexpr int kWheelRows = 3;
// More layouts than this are dropped (those on screen are made again when drawn).
constexpr std::size_t kKeptLayouts = 512;

}  // namespace

LogView::LogView(const Log& log, QWidget* parent) : QAbstractScrollArea(parent), log_(log) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // lines wrap: it has nothing to scroll
  horizontalScrollBar()->setRange(0, 0);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  // The bar counts log lines, so moving it puts a line's first row at the top. ScrollTo sets the
  // bar too; without moving_bar_ that would call back here and lose the piece and row within the
  // line.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!moving_bar_) ScrollTo(Row{static_cast<std::size_t>(value), 0, 0});
  });
}

// Defined here because unique_ptr needs the complete LineLayout to delete it, and the header only
// declares that class.
LogView::~LogView() = default;

void LogView::LineAppended(std::size_t) { ScheduleRefresh(); }

void LogView::Cleared() {
  // Layouts are keyed by line index: one kept would show old text for a new line with the same
  // index.
  ForgetLayouts();
  top_ = {};
  anchor_ = cursor_ = {};
  selecting_ = false;
  at_end_ = true;
  Refresh();
}

QString LogView::toPlainText() const {
  QStringList lines;
  for (const std::string& line : log_.Lines()) lines.append(DisplayLine(line));
  return lines.join(u'\n');
}

// Lays out the line's pieces from first to last, so on a very long line this costs far more than
// drawing it.
int LogView::RowsOf(std::size_t line) {
  LineLayout& layout = Layout(line);
  int rows = 0;
  for (int piece = 0; piece < layout.Pieces(); ++piece) rows += layout.Rows(piece);
  return rows;
}

void LogView::ScrollToEnd() {
  // Set before Refresh, which does nothing more while the view is hidden: showEvent then finds the
  // flag and goes to the end.
  at_end_ = true;
  Refresh();  // or when shown
}

void LogView::SelectAll() {
  if (LineCount() == 0) return;
  anchor_ = {};
  const std::size_t last = LineCount() - 1;
  cursor_ = {last, static_cast<int>(DisplayLine(log_.Lines()[last]).size())};
  viewport()->update();
}

QString LogView::SelectedText() const {
  const auto [from, to] = std::minmax(anchor_, cursor_);
  if (from == to || from.line >= LineCount()) return {};
  QStringList parts;
  for (std::size_t line = from.line; line <= to.line && line < LineCount(); ++line) {
    const QString text = DisplayLine(log_.Lines()[line]);
    const int begin = line == from.line ? from.offset : 0;
    const int end = line == to.line ? to.offset : static_cast<int>(text.size());
    parts.append(text.mid(begin, end - begin));
  }
  return parts.join(u'\n');
}

void LogView::Copy() {
  const QString text = SelectedText();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

// --- Layout and scrolling ----------------------------------------------------

LineLayout& LogView::Layout(std::size_t line) {
  // Makes an empty slot on first use, filled below. The layout lies behind a pointer, so the
  // returned reference survives later insertions, but not ForgetLayouts.
  std::unique_ptr<LineLayout>& layout = layouts_[line];
  if (!layout) {
    const qreal width = std::max(1, viewport()->width() - 2 * kMargin);
    layout = std::make_unique<LineLayout>(DisplayLine(log_.Lines()[line]), font(), viewport(), width, RowHeight());
  }
  return *layout;
}

void LogView::ForgetLayouts() { layouts_.clear(); }

bool LogView::NextRow(Row& row) {
  LineLayout& layout = Layout(row.line);
  if (row.row + 1 < layout.Rows(row.piece)) {
    ++row.row;
  } else if (row.piece + 1 < layout.Pieces()) {
    ++row.piece;
    row.row = 0;
  } else if (row.line + 1 < LineCount()) {
    row = {row.line + 1, 0, 0};
  } else {
    return false;
  }
  return true;
}

bool LogView::PreviousRow(Row& row) {
  if (row.row > 0) {
    --row.row;
  } else if (row.piece > 0) {
    --row.piece;
    row.row = Layout(row.line).Rows(row.piece) - 1;
  } else if (row.line > 0) {
    --row.line;
    LineLayout& layout = Layout(row.line);
    row.piece = layout.Pieces() - 1;
    row.row = layout.Rows(row.piece) - 1;
  } else {
    return false;
  }
  return true;
}

LogView::Row LogView::EndTop() {
  if (LineCount() == 0) return {};
  Row row{LineCount() - 1, 0, 0};
  LineLayout& last = Layout(row.line);
  row.piece = last.Pieces() - 1;
  row.row = last.Rows(row.piece) - 1;
  // The last row counts as shown already: with 10 whole rows it steps back 9 times, or fewer when
  // the log's first row is reached.
  for (int shown = 1; shown < WholeRowsShown() && PreviousRow(row); ++shown) {
  }
  return row;
}

qreal LogView::RowHeight() const { return QFontMetricsF(font(), viewport()).height(); }

int LogView::WholeRowsShown() const {
  // At least 1, so that a very low view still has a row to show. A height of 304 with rows of 15
  // gives (304 - 4) / 15 = 20.
  return std::max(1, static_cast<int>((viewport()->height() - kMargin) / RowHeight()));
}

void LogView::ScrollTo(Row row) {
  const Row end = EndTop();
  top_ = std::min(row, end);
  // Scrolling up from the end stops the following, and coming back to it starts it again.
  at_end_ = top_ == end;
  moving_bar_ = true;
  verticalScrollBar()->setRange(0, static_cast<int>(end.line));
  verticalScrollBar()->setPageStep(WholeRowsShown());
  verticalScrollBar()->setValue(static_cast<int>(top_.line));
  moving_bar_ = false;
  viewport()->update();
}

// The sign of rows decides which loop runs; it stops early at either end of the log.
void LogView::ScrollRows(int rows) {
  Row row = top_;
  for (; rows > 0 && NextRow(row); --rows) {
  }
  for (; rows < 0 && PreviousRow(row); ++rows) {
  }
  ScrollTo(row);
}

void LogView::Refresh() {
  // Reset first, so that a line appended from now on can queue the next refresh.
  refresh_queued_ = false;
  if (layouts_.size() > kKeptLayouts) ForgetLayouts();
  if (!isVisible()) return;  // done when shown
  ScrollTo(at_end_ ? EndTop() : top_);
}

// Lines appended before the event loop runs again share one Refresh, however many they are.
void LogView::ScheduleRefresh() {
  if (refresh_queued_) return;
  refresh_queued_ = true;
  QMetaObject::invokeMethod(this, &LogView::Refresh, Qt::QueuedConnection);
}

// --- Drawing -------------------------------------------------------------------

void LogView::paintEvent(QPaintEvent*) {
  // Also keeps LineCount() - 1 below from wrapping round, as the count is unsigned.
  if (LineCount() == 0) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const qreal height = RowHeight();
  const qreal width = viewport()->width();
  const auto [from, to] = std::minmax(anchor_, cursor_);
  QTextCharFormat selected;
  selected.setBackground(palette().brush(QPalette::Highlight));
  selected.setForeground(palette().brush(QPalette::HighlightedText));
  Row row = top_;
  row.line = std::min(row.line, LineCount() - 1);
  for (qreal y = kMargin; y < viewport()->height();) {
    // The rows of this piece on screen, drawn together.
    LineLayout& layout = Layout(row.line);
    // Rounded up to take in a row cut off by the lower edge: 50 pixels left with rows of 15 give 4
    // rows, if the piece has that many.
    const int rows =
        std::min(layout.Rows(row.piece) - row.row, static_cast<int>(std::ceil((viewport()->height() - y) / height)));
    QList<QTextLayout::FormatRange> selections;
    const int start = layout.PieceStart(row.piece);
    const int end = layout.PieceEnd(row.piece);
    // Lines outside the selection get an empty range. The rest is clipped to the piece and counted
    // from its start: offsets 1900 to 2100 over pieces starting at 0 and 2000 mark 100 characters
    // from 1900 in the first and 100 from 0 in the second.
    const int sel_begin = row.line == from.line ? from.offset : (row.line > from.line ? 0 : end);
    const int sel_end = row.line == to.line ? to.offset : (row.line < to.line ? end : start);
    if (from != to && sel_begin < end && sel_end > start) {
      const int begin = std::max(sel_begin, start) - start;
      selections.append({begin, std::min(sel_end, end) - start - begin, selected});
    }
    // The piece's origin lies row.row rows above y, so that row lands at y; the rectangle leaves
    // out the rows before and after.
    layout.Piece(row.piece).draw(&painter, QPointF(kMargin, y - row.row * height), selections,
                                 QRectF(0, y, width, rows * height));
    y += rows * height;
    // Now at the last row drawn, from which NextRow goes on to the next piece or line.
    row.row += rows - 1;
    if (!NextRow(row)) break;
  }
}

void LogView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ForgetLayouts();  // wrapped at another width
  Refresh();
}

void LogView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  ForgetLayouts();
  Refresh();
}

void LogView::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  // Catches up on the refreshes skipped while hidden.
  Refresh();
}

// --- Keys and mouse ------------------------------------------------------------

void LogView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    Copy();
  } else if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
  } else if (event->matches(QKeySequence::MoveToNextLine)) {
    ScrollRows(1);
  } else if (event->matches(QKeySequence::MoveToPreviousLine)) {
    ScrollRows(-1);
  } else if (event->matches(QKeySequence::MoveToNextPage)) {
    // One row less than a page, so the bottom row stays in sight at the top.
    ScrollRows(WholeRowsShown() - 1);
  } else if (event->matches(QKeySequence::MoveToPreviousPage)) {
    ScrollRows(1 - WholeRowsShown());
  } else if (event->matches(QKeySequence::MoveToStartOfDocument) || event->key() == Qt::Key_Home) {
    ScrollTo({});
  } else if (event->matches(QKeySequence::MoveToEndOfDocument) || event->key() == Qt::Key_End) {
    ScrollTo(EndTop());
  } else {
    event->ignore();  // read-only: typing changes nothing
  }
}

void LogView::wheelEvent(QWheelEvent* event) {
  // A notch is 120 units, positive when turned away from the user, hence the minus: 240 scrolls 6
  // rows up.
  const int notches = event->angleDelta().y() / 120;
  if (notches != 0) ScrollRows(-notches * kWheelRows);
  event->accept();
}

LogView::Point LogView::PointAt(const QPointF& position) {
  if (LineCount() == 0) return {};
  const qreal height = RowHeight();
  Row row = top_;
  row.line = std::min(row.line, LineCount() - 1);
  // y is the lower edge of row. With rows of 15, a position at 40 passes the edges 19 and 34 and
  // ends in the third row; below the last row, that row is taken.
  for (qreal y = kMargin + height; y <= position.y();) {
    Row next = row;
    if (!NextRow(next)) break;
    row = next;
    y += height;
  }
  LineLayout& layout = Layout(row.line);
  const QTextLine line = layout.Piece(row.piece).lineAt(row.row);
  const int offset = line.isValid() ? line.xToCursor(position.x() - kMargin) : 0;
  // xToCursor counts from the start of the piece, while a Point counts from the start of the line.
  return {row.line, layout.PieceStart(row.piece) + offset};
}

void LogView::ExtendSelectionTo(const QPoint& position) {
  // Dragging past the top or the bottom scrolls.
  if (position.y() < 0) ScrollRows(-1);
  if (position.y() > viewport()->height()) ScrollRows(1);
  // Held inside the view, so the selection ends in an edge row of what the scrolling above has
  // just brought up.
  const QPointF inside(position.x(), std::clamp(position.y(), 0, viewport()->height() - 1));
  cursor_ = PointAt(inside);
  viewport()->update();
}

void LogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Both ends in one place: a plain click drops the old selection.
  anchor_ = cursor_ = PointAt(event->position());
  selecting_ = true;
  viewport()->update();
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  if (selecting_) ExtendSelectionTo(event->position().toPoint());
}

void LogView::mouseReleaseEvent(QMouseEvent* event) {
  if (!selecting_ || event->button() != Qt::LeftButton) return;
  selecting_ = false;
  QClipboard* clipboard = QApplication::clipboard();
  // Where the platform has a separate mouse selection, as X11 does, selected text can be pasted
  // without Copy.
  if (clipboard->supportsSelection() && anchor_ != cursor_) clipboard->setText(SelectedText(), QClipboard::Selection);
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Starts no selection, so the release that follows finds selecting_ false and returns.
  event->accept();
  emit doubleClicked();
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy = menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &LogView::Copy);
  copy->setEnabled(anchor_ != cursor_);
  QAction* all = menu.addAction(tr("Select &All"), QKeySequence::SelectAll, this, &LogView::SelectAll);
  all->setEnabled(LineCount() > 0);
  // Runs an event loop until the menu closes, so queued refreshes go on behind it.
  menu.exec(event->globalPos());
}

}  // namespace kavron
