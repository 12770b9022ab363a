#include "ui/string_grid.h"

#include <QHeaderView>
#include <QMenu>

#include "ui/string_grid_model.h"

namespace kavron::ui {
namespace {

constexpr int kDefaultColWidth = 64;
constexpr int kDefaultRowHeight = 20;
constexpr int kRowHandleWidth = 8;  // a thin strip where rows are resized

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableView(parent), model_(new StringGridModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setFixedWidth(kRowHandleWidth);
  verticalHeader()->setHighlightSections(false);
  col_widths_.assign(1, kDefaultColWidth);
  ApplyColumnWidths();

  connect(model_, &StringGridModel::Synced, this, [this] {
    horizontalHeader()->setVisible(model_->FixedRows() > 0);
    ApplyColumnWidths();
  });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
    if (col < static_cast<int>(col_widths_.size())) col_widths_[static_cast<std::size_t>(col)] = size;
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) emit SelectCell(current.column(), current.row() + model_->FixedRows());
  });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (popup_menu_ != nullptr) popup_menu_->popup(viewport()->mapToGlobal(pos));
  });
}

int StringGrid::ColCount() const { return model_->ColCount(); }

void StringGrid::SetColCount(int count) {
  model_->SetColCount(count);
  col_widths_.resize(static_cast<std::size_t>(model_->ColCount()), kDefaultColWidth);
}

int StringGrid::RowCount() const { return model_->RowCount(); }
void StringGrid::SetRowCount(int count) { model_->SetRowCount(count); }
int StringGrid::FixedRows() const { return model_->FixedRows(); }
void StringGrid::SetFixedRows(int count) { model_->SetFixedRows(count); }

std::string StringGrid::Cell(int col, int row) const { return model_->Cell(col, row); }
void StringGrid::SetCell(int col, int row, std::string text) { model_->SetCell(col, row, std::move(text)); }
void StringGrid::ClearCells() { model_->ClearCells(); }

int StringGrid::ColWidth(int col) const {
  if (col < 0 || col >= static_cast<int>(col_widths_.size())) return kDefaultColWidth;
  return col_widths_[static_cast<std::size_t>(col)];
}

void StringGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= static_cast<int>(col_widths_.size())) return;
  col_widths_[static_cast<std::size_t>(col)] = width;
  if (col < model_->columnCount()) horizontalHeader()->resizeSection(col, width);
}

int StringGrid::TextWidth(std::string_view text) const {
  return fontMetrics().horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool StringGrid::Visible() const { return !isHidden(); }
void StringGrid::SetVisible(bool visible) { setVisible(visible); }

void StringGrid::SelectRow(int row) {
  SyncView();
  const int view_row = row - model_->FixedRows();
  if (view_row < 0 || view_row >= model_->rowCount()) return;
  selectRow(view_row);
}

void StringGrid::SetPopupMenu(QMenu* menu) { popup_menu_ = menu; }

void StringGrid::SyncView() { model_->Sync(); }

void StringGrid::ApplyColumnWidths() {
  const int shown = model_->columnCount();
  for (int col = 0; col < shown && col < static_cast<int>(col_widths_.size()); ++col) {
    horizontalHeader()->resizeSection(col, col_widths_[static_cast<std::size_t>(col)]);
  }
}

}  // namespace kavron::ui
