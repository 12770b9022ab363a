/*
 * Gathers appended lines in pending_ and writes them to the document in one insertion. The first
 * line of a batch queues ShowPendingLines, which empties the batch; Cleared drops it together with
 * the shown text.
 */
#include "log/viewer/log_view.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>

#include "log/viewer/display_line.h"

namespace kavron {

LogView::LogView(const Log& log, QWidget* parent) : QPlainTextEdit(parent), log_(log) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void LogView::LineAppended(std::size_t index) {
  if (has_pending_) pending_ += u'\n';
  pending_ += DisplayLine(log_.Lines()[index]);
  // The batch's first line has already queued the call, so three lines in a row post one call, not
  // three.
  if (has_pending_) return;
  has_pending_ = true;
  QMetaObject::invokeMethod(this, &LogView::ShowPendingLines, Qt::QueuedConnection);
}

void LogView::Cleared() {
  pending_.clear();
  has_pending_ = false;
  shows_lines_ = false;
  clear();
}

void LogView::ShowPendingLines() {
  // A queued call may arrive after Cleared or a direct call has emptied the batch.
  if (!has_pending_) return;
  QScrollBar* bar = verticalScrollBar();
  // Must be read before the insertion, which can raise the maximum.
  const bool at_end = bar->value() == bar->maximum();
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  if (shows_lines_) cursor.insertBlock();
  cursor.insertText(pending_);
  pending_.clear();
  has_pending_ = false;
  shows_lines_ = true;
  if (at_end) bar->setValue(bar->maximum());
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit doubleClicked();
}

}  // namespace kavron
