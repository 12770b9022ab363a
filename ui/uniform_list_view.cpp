/*
 * Draws and navigates a single-column list by arithmetic alone: a row's top is its number times
 * the row height, less the vertical scroll value, and dividing a y position by the row height
 * leads back to the row. Hit testing, selection and painting all rest on this pair of conversions.
 * updateGeometries derives the scroll ranges from the row count, the grid size and the viewport,
 * so it runs again when the grid size or the viewport changes.
 */
#include "ui/uniform_list_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace kavron::ui {

UniformListView::UniformListView(QWidget* parent) : QAbstractItemView(parent) {
  setSelectionMode(SingleSelection);
  setSelectionBehavior(SelectRows);
  // The offsets are the scroll bars' plain values and are used as pixels throughout, so both bars
  // must count pixels, not items.
  setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollMode(ScrollPerPixel);
}

void UniformListView::setGridSize(const QSize& size) {
  if (size == grid_) return;
  grid_ = size;
  updateGeometries();
  viewport()->update();
}

int UniformListView::RowCount() const { return model() == nullptr ? 0 : model()->rowCount(rootIndex()); }

// A viewport 100 pixels high with rows of 16 holds 6 whole rows. The minimum of 1 keeps Page Up
// and Page Down moving when not even one row fits.
int UniformListView::RowsInView() const { return std::max(1, viewport()->height() / RowHeight()); }

QRect UniformListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex()) return {};
  // A row reaches at least to the viewport's right edge, so a narrow grid size still gives
  // full-width selection and clicks.
  const int width = std::max(grid_.width(), viewport()->width());
  return QRect(-horizontalOffset(), index.row() * RowHeight() - verticalOffset(), width, RowHeight());
}

void UniformListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int top = index.row() * RowHeight();
  const int height = viewport()->height();
  QScrollBar& bar = *verticalScrollBar();
  switch (hint) {
    case PositionAtTop:
      bar.setValue(top);
      break;
    case PositionAtBottom:
      bar.setValue(top + RowHeight() - height);
      break;
    case PositionAtCenter:
      bar.setValue(top + RowHeight() / 2 - height / 2);
      break;
    // Scrolls by the least that shows the row. With rows of 16, a viewport of 100 and the bar at
    // 0, row 6 ends at 112, so the bar goes to 12; a row already in full view moves nothing.
    case EnsureVisible:
      if (top < bar.value()) {
        bar.setValue(top);
      } else if (top + RowHeight() > bar.value() + height) {
        bar.setValue(top + RowHeight() - height);
      }
      break;
  }
}

QModelIndex UniformListView::indexAt(const QPoint& point) const {
  // A point above the viewport must not hit a row scrolled out of sight: with an offset of 32 and
  // rows of 16, y = -10 would otherwise give row 1.
  if (model() == nullptr || point.y() < 0) return {};
  const int row = (point.y() + verticalOffset()) / RowHeight();
  return row < RowCount() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

QModelIndex UniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers /*modifiers*/) {
  const int count = RowCount();
  if (count == 0) return {};
  // Without a current row the count starts at -1, so that Down lands on row 0; Up gives -2, which
  // the clamp at the end also turns into row 0.
  const int current = currentIndex().isValid() ? currentIndex().row() : -1;
  int row = current;
  switch (action) {
    case MoveUp:
    case MovePrevious:
      row = current - 1;
      break;
    case MoveDown:
    case MoveNext:
      row = current + 1;
      break;
    case MovePageUp:
      row = current - RowsInView();
      break;
    case MovePageDown:
      row = current + RowsInView();
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = count - 1;
      break;
    case MoveLeft:
    case MoveRight:
      return currentIndex();
  }
  return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

int UniformListView::horizontalOffset() const { return horizontalScrollBar()->value(); }

int UniformListView::verticalOffset() const { return verticalScrollBar()->value(); }

bool UniformListView::isIndexHidden(const QModelIndex& /*index*/) const { return false; }

void UniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  if (model() == nullptr || selectionModel() == nullptr) return;
  const int count = RowCount();
  const QRect area = rect.normalized();
  const int first = std::max(0, (area.top() + verticalOffset()) / RowHeight());
  const int last = std::min(count - 1, (area.bottom() + verticalOffset()) / RowHeight());
  // The rectangle lies wholly below the last row: with 3 rows of 16, a click at y = 60 gives first
  // 3 and last 2. The empty selection is still passed on, so that flags which clear the old
  // selection take effect.
  if (first > last) {
    selectionModel()->select(QItemSelection(), flags);
    return;
  }
  selectionModel()->select(QItemSelection(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex())),
                           flags);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    if (range.parent() != rootIndex()) continue;
    // A range is contiguous, so the rectangle around its first and last rows covers those between,
    // without a step per row.
    region += visualRect(model()->index(range.top(), 0, rootIndex()))
                  .united(visualRect(model()->index(range.bottom(), 0, rootIndex())));
  }
  return region;
}

void UniformListView::updateGeometries() {
  const QSize view = viewport()->size();
  // Computed in 64 bits, because rows times height can exceed an int; the scroll range is then
  // capped at INT_MAX.
  const qint64 height = static_cast<qint64>(RowCount()) * RowHeight();
  QScrollBar& vertical = *verticalScrollBar();
  vertical.setSingleStep(RowHeight());
  // A page is a whole number of rows: 100 pixels with rows of 16 give 96.
  vertical.setPageStep(std::max(RowHeight(), view.height() / RowHeight() * RowHeight()));
  vertical.setRange(0, static_cast<int>(std::clamp<qint64>(height - view.height(), 0, INT_MAX)));
  QScrollBar& horizontal = *horizontalScrollBar();
  horizontal.setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
  horizontal.setPageStep(std::max(1, view.width()));
  horizontal.setRange(0, std::max(0, grid_.width() - view.width()));
  QAbstractItemView::updateGeometries();
}

void UniformListView::paintEvent(QPaintEvent* event) {
  if (model() == nullptr) return;
  QPainter painter(viewport());
  const int count = RowCount();
  const QRect area = event->rect();
  // Only rows touching the exposed area are drawn: at offset 40, an area from y = 0 to 99 with
  // rows of 16 needs rows 2 to 8. In an empty model last is -1 and the loop does not run.
  const int first = std::max(0, (area.top() + verticalOffset()) / RowHeight());
  const int last = std::min(count - 1, (area.bottom() + verticalOffset()) / RowHeight());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex current = currentIndex();
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, 0, rootIndex());
    option.rect = visualRect(index);
    // The option is shared by all rows, so its state is set afresh here; otherwise one row's
    // selected or focus flag would carry over to the next.
    option.state = QStyle::State_Enabled;
    if (selectionModel() != nullptr && selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (index == current && hasFocus()) option.state |= QStyle::State_HasFocus;
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

void UniformListView::resizeEvent(QResizeEvent* event) {
  QAbstractItemView::resizeEvent(event);
  updateGeometries();
}

}  // namespace kavron::ui
