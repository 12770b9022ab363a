#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "log/log.h"

namespace kavron {

class LineLayout;

// The text area of the log viewer: a read-only view over the log's own lines, wrapping
// long lines at its width (very long ones shortened for display, DisplayLine). It keeps
// no text of its own: it lays out, wraps and draws only the lines on screen, and of a
// long line only the pieces on screen, so appending a line costs the same on an empty
// log and on one of a million lines. It scrolls by line (by row within a line taller
// than the view) and stays at the end while the end is shown. The operator selects
// with the mouse or Ctrl+A and copies with Ctrl+C or the context menu; a double-click
// is reported. The window attaches it to the log as the log's listener.
class LogView final : public QAbstractScrollArea, public Log::Listener {
  Q_OBJECT

 public:
  explicit LogView(const Log& log, QWidget* parent = nullptr);
  ~LogView() override;

  void LineAppended(std::size_t index) override;
  void Cleared() override;

  // The lines as shown, joined by '\n': what Select All and Copy put on the clipboard.
  QString toPlainText() const;
  std::size_t LineCount() const { return log_.Lines().size(); }
  // Rows that line takes at the view's width.
  int RowsOf(std::size_t line);

  // Shows the last line at the bottom and follows the end from there.
  void ScrollToEnd();

  void SelectAll();
  QString SelectedText() const;
  // Puts the selected text on the clipboard.
  void Copy();

 signals:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // A row on screen: a row of a piece of a line.
  struct Row {
    std::size_t line = 0;
    int piece = 0;
    int row = 0;
    auto operator<=>(const Row&) const = default;
  };
  // A place in the shown text: a character offset in a line's display text.
  struct Point {
    std::size_t line = 0;
    int offset = 0;
    auto operator<=>(const Point&) const = default;
  };

  LineLayout& Layout(std::size_t line);
  void ForgetLayouts();
  bool NextRow(Row& row);
  bool PreviousRow(Row& row);
  // The top row that shows the last row at the bottom.
  Row EndTop();
  int WholeRowsShown() const;
  qreal RowHeight() const;
  // Puts row at the top (no further than EndTop) and brings the scroll bar along.
  void ScrollTo(Row row);
  void ScrollRows(int rows);
  void Refresh();
  void ScheduleRefresh();
  Point PointAt(const QPointF& position);
  void ExtendSelectionTo(const QPoint& position);

  const Log& log_;
  Row top_;
  bool at_end_ = true;  // the view follows the end as lines come
  bool refresh_queued_ = false;
  bool moving_bar_ = false;
  bool selecting_ = false;
  Point anchor_;
  Point cursor_;  // the selection runs between anchor_ and cursor_
  std::unordered_map<std::size_t, std::unique_ptr<LineLayout>> layouts_;  // of lines on screen lately
};

}  // namespace kavron
