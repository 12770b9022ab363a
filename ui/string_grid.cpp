#include "ui/string_grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "ui/ascii_metrics.h"
#include "ui/string_grid_model.h"

namespace kavron::ui {
namespace {

constexpr int kDefaultColWidth = 64;
constexpr int kDefaultRowHeight = 20;
constexpr int kRowHandleWidth = 8;  // a thin strip where rows are resized
// Texts up to this length are measured once and their widths remembered; longer ones,
// which seldom repeat, are measured each time they are written. Once this many are
// remembered they are forgotten and remembering starts afresh, so that a reply of
// 400,000 different values neither grows the table without end nor waits while it
// rehashes hundreds of thousands of texts (20 ms at a time).
constexpr std::size_t kRememberedTextLength = 64;
constexpr std::size_t kRememberedTexts = 1 << 16;
// Sections resized in one turn of the event loop when widths reach the header on their
// own (a few milliseconds' work): a reply of 400,000 columns fitted at once kept the
// window from its events for 23 ms with them.
constexpr std::size_t kWidthsPerTurn = 50'000;

// The strip at the rows' left where the operator resizes rows. Its width is fixed, so
// its size hint needs no measuring of every section shown (which a header otherwise does
// whenever rows are added). Its sections are not highlighted, so the current row and the
// selection change nothing in its picture: a header repaints the sections concerned
// anyway, finding each one's place by a walk over every row once rows were added, which
// made each row a reply selects cost as much as all the rows before it.
class RowHandles final : public QHeaderView {
 public:
  explicit RowHandles(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}
  QSize sizeHint() const override { return {kRowHandleWidth, defaultSectionSize()}; }

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    if (highlightSections()) QHeaderView::currentChanged(current, previous);
  }
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override {
    if (highlightSections()) QHeaderView::selectionChanged(selected, deselected);
  }
};

}  // namespace

StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent),
      model_(new StringGridModel([this](std::string_view text) { return MeasureCell(text); },
                                 [this](std::string_view text) { return WidthBound(text); }, this)) {
  ascii_metrics_ = &AsciiMetrics::For(font());
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);  // several rows, for Copy
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setDefaultSectionSize(kDefaultColWidth + kCellPadding);
  setVerticalHeader(new RowHandles(this));
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setFixedWidth(kRowHandleWidth);
  verticalHeader()->setHighlightSections(false);
  col_widths_.assign(1, kDefaultColWidth);
  width_pending_.assign(1, false);

  connect(model_, &StringGridModel::Synced, this, [this] {
    horizontalHeader()->setVisible(model_->FixedRows() > 0);
    QueueApplyWidths();
  });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
    if (col < static_cast<int>(col_widths_.size())) {
      col_widths_[static_cast<std::size_t>(col)] = std::max(size - kCellPadding, 0);
    }
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) emit SelectCell(current.column(), current.row() + model_->FixedRows());
  });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &StringGrid::ShowContextMenu);
}

int StringGrid::ColCount() const { return model_->ColCount(); }

void StringGrid::SetColCount(int count) {
  model_->SetColCount(count);
  col_widths_.resize(static_cast<std::size_t>(model_->ColCount()), kDefaultColWidth);
  width_pending_.resize(col_widths_.size(), false);
}

int StringGrid::RowCount() const { return model_->RowCount(); }
void StringGrid::SetRowCount(int count) { model_->SetRowCount(count); }
int StringGrid::FixedRows() const { return model_->FixedRows(); }
void StringGrid::SetFixedRows(int count) { model_->SetFixedRows(count); }

std::string StringGrid::Cell(int col, int row) const { return model_->Cell(col, row); }
void StringGrid::SetCell(int col, int row, std::string text) { model_->SetCell(col, row, std::move(text)); }
void StringGrid::ClearCells() {
  model_->ClearCells();
  measured_.clear();
}

int StringGrid::ColWidth(int col) const {
  if (col < 0 || col >= static_cast<int>(col_widths_.size())) return kDefaultColWidth;
  return col_widths_[static_cast<std::size_t>(col)];
}

void StringGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= static_cast<int>(col_widths_.size())) return;
  if (col_widths_[static_cast<std::size_t>(col)] == width) return;
  col_widths_[static_cast<std::size_t>(col)] = width;
  MarkWidthPending(col);
  QueueApplyWidths();
}

void StringGrid::QueueApplyWidths() {
  if (apply_queued_ || pending_widths_.empty()) return;
  apply_queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        apply_queued_ = false;
        ApplyPendingWidths(kWidthsPerTurn);
      },
      Qt::QueuedConnection);
}

int StringGrid::TextWidth(std::string_view text) const {
  return fontMetrics().horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int StringGrid::WidestText(int col) const { return model_->WidestText(col); }

int StringGrid::MeasureCell(std::string_view text) {
  if (text.size() > kRememberedTextLength) return TextWidth(text);
  ascii_metrics_->SameWidthKey(text, width_key_);
  const auto known = measured_.find(std::string_view(width_key_));
  if (known != measured_.end()) return known->second;
  const int width = TextWidth(text);
  if (measured_.size() >= kRememberedTexts) measured_.clear();
  measured_.emplace(width_key_, width);
  return width;
}

int StringGrid::WidthBound(std::string_view text) const { return ascii_metrics_->Bound(text); }

void StringGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  ascii_metrics_ = &AsciiMetrics::For(font());
  measured_.clear();
  model_->Remeasure();
}

void StringGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  model_->SetViewShown(true);
}

void StringGrid::hideEvent(QHideEvent* event) {
  QTableView::hideEvent(event);
  model_->SetViewShown(false);
}

bool StringGrid::Visible() const { return !isHidden(); }
void StringGrid::SetVisible(bool visible) { setVisible(visible); }

// The rows only: the column widths follow at the next turns of the event loop.
void StringGrid::SelectRow(int row) {
  model_->Sync();
  const int view_row = row - model_->FixedRows();
  if (view_row < 0 || view_row >= model_->rowCount()) return;
  selecting_ = true;
  selectRow(view_row);
  selecting_ = false;
}

// A reply parsed per record selects a row per record: scrolling to it lays out the view
// and moves its picture every time, which costs more than the record itself. The
// operator sees the view only when the event loop paints it, so SelectRow's changes
// reach the view together, before that paint.
void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (!selecting_) {
    QTableView::currentChanged(current, previous);
    // With SelectRow's changes still to be shown, the cell current before them is
    // repainted with them.
    if (!current_pending_) shown_current_ = current;
    return;
  }
  if (!current_pending_) shown_current_ = previous;
  current_pending_ = true;
  QueueShowSelection();
}

void StringGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  if (!selecting_) {
    QTableView::selectionChanged(selected, deselected);
    return;
  }
  if (!selection_pending_) {
    // The selection before this change.
    shown_selection_ = selectionModel()->selection();
    shown_selection_.merge(deselected, QItemSelectionModel::Select);
    shown_selection_.merge(selected, QItemSelectionModel::Deselect);
  }
  selection_pending_ = true;
  QueueShowSelection();
}

void StringGrid::QueueShowSelection() {
  if (show_queued_) return;
  show_queued_ = true;
  QMetaObject::invokeMethod(this, &StringGrid::ShowSelection, Qt::QueuedConnection);
}

void StringGrid::ShowSelection() {
  show_queued_ = false;
  if (selection_pending_) {
    selection_pending_ = false;
    const QItemSelection selection = selectionModel()->selection();
    QItemSelection deselected = std::exchange(shown_selection_, {});
    deselected.merge(selection, QItemSelectionModel::Deselect);
    QTableView::selectionChanged(selection, deselected);
  }
  if (current_pending_) {
    current_pending_ = false;
    const QModelIndex current = currentIndex();
    QTableView::currentChanged(current, shown_current_);
    shown_current_ = current;
  }
}

void StringGrid::SetPopupMenu(QMenu* menu) { popup_menu_ = menu; }

std::vector<int> StringGrid::SelectedRows() {
  SyncView();
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row() + model_->FixedRows());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void StringGrid::ShowContextMenu(const QPoint& pos) {
  if (context_menu_ == nullptr) context_menu_ = new QMenu(this);
  context_menu_->clear();
  bool popup_items = false;
  if (popup_menu_ != nullptr) {
    for (QAction* item : popup_menu_->actions()) {
      context_menu_->addAction(item);
      popup_items = popup_items || item->isVisible();
    }
  }
  if (popup_items && !actions().isEmpty()) context_menu_->addSeparator();
  context_menu_->addActions(actions());
  if (context_menu_->isEmpty()) return;
  context_menu_->popup(viewport()->mapToGlobal(pos));
}

void StringGrid::SyncView() {
  model_->Sync();
  ApplyPendingWidths();
}

void StringGrid::MarkWidthPending(int col) {
  if (width_pending_[static_cast<std::size_t>(col)]) return;
  width_pending_[static_cast<std::size_t>(col)] = true;
  pending_widths_.push_back(col);
}

// New sections start at the default width; a column not shown yet keeps its width
// pending until its section is there. At most `most` sections are resized, the columns
// fitted first (the leftmost, on screen) first.
void StringGrid::ApplyPendingWidths(std::size_t most) {
  if (pending_widths_.empty()) return;
  QHeaderView* header = horizontalHeader();
  // With updates on, every resize finds its section's position by a walk over all
  // sections before it. Each resize would also be signalled, to the view (which queues
  // the column's repaint) and to this grid (which set the width): the view is told once
  // at the end instead.
  const bool updates = header->updatesEnabled();
  header->setUpdatesEnabled(false);
  std::vector<int> not_shown;
  bool resized = false;
  const QSignalBlocker quiet(header);
  const std::size_t end = std::min(most, pending_widths_.size());
  for (std::size_t i = 0; i < end; ++i) {
    const int col = pending_widths_[i];
    if (col >= static_cast<int>(col_widths_.size())) continue;  // the column went
    if (col >= header->count()) {
      not_shown.push_back(col);
      continue;
    }
    width_pending_[static_cast<std::size_t>(col)] = false;
    header->resizeSection(col, col_widths_[static_cast<std::size_t>(col)] + kCellPadding);
    resized = true;
  }
  const bool more = end < pending_widths_.size();
  not_shown.insert(not_shown.end(), pending_widths_.begin() + static_cast<std::ptrdiff_t>(end), pending_widths_.end());
  pending_widths_ = std::move(not_shown);
  header->setUpdatesEnabled(updates);
  if (more) QueueApplyWidths();  // the rest at the next turn
  if (!resized) return;
  updateGeometries();
  viewport()->update();
}

}  // namespace kavron::ui
