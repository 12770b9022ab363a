/*
 * Shares a splitter's height among stacked panels. kept_ holds the height each panel has of its
 * own; Distribute turns these into splitter sizes, with one widget, the filling panel or blank_,
 * taking the rest. Adding, showing, hiding or resizing runs Distribute, which only reads kept_; a
 * drag goes the other way, from the widgets' heights into kept_.
 */
#include "ui/panel_splitter.h"

#include <QEvent>
#include <algorithm>
#include <utility>

namespace kavron::ui {

PanelSplitter::PanelSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent), blank_(new QWidget) {
  // A panel dragged to nothing would be hidden without its menu item knowing.
  setChildrenCollapsible(false);
  setHandleWidth(5);
  blank_->setObjectName(QStringLiteral("BlankBelowPanels"));
  addWidget(blank_);
  connect(this, &QSplitter::splitterMoved, this, [this] { KeepDraggedHeights(); });
}

void PanelSplitter::AddPanel(QWidget* panel, int height) {
  // blank_ stays last: a new panel goes in just above it.
  insertWidget(indexOf(blank_), panel);
  kept_.push_back({panel, height});
  panel->installEventFilter(this);
  Distribute();
}

void PanelSplitter::SetFillOrder(std::vector<QWidget*> panels) {
  fill_order_ = std::move(panels);
  Distribute();
}

PanelSplitter::Kept* PanelSplitter::Find(const QWidget* panel) {
  const auto found = std::find_if(kept_.begin(), kept_.end(), [panel](const Kept& k) { return k.panel == panel; });
  return found == kept_.end() ? nullptr : &*found;
}

const PanelSplitter::Kept* PanelSplitter::Find(const QWidget* panel) const {
  return const_cast<PanelSplitter*>(this)->Find(panel);
}

int PanelSplitter::PanelHeight(const QWidget* panel) const {
  const Kept* kept = Find(panel);
  return kept == nullptr ? 0 : kept->height;
}

void PanelSplitter::SetPanelHeight(const QWidget* panel, int height) {
  Kept* kept = Find(panel);
  if (kept == nullptr) return;
  kept->height = height;
  Distribute();
}

QWidget* PanelSplitter::FillingPanel() const {
  for (QWidget* panel : fill_order_) {
    if (!panel->isHidden()) return panel;
  }
  return nullptr;
}

bool PanelSplitter::eventFilter(QObject* watched, QEvent* event) {
  // Only panels carry this filter, so showing or hiding blank_ in Distribute does not come back
  // here.
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) Distribute();
  return QSplitter::eventFilter(watched, event);
}

void PanelSplitter::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  Distribute();
}

// Only the filling panel stretches, so the splitter's own resizing gives it every
// change of height, and the sizes set here come out exactly (with stretch everywhere
// the splitter would share the height in proportion, off by a pixel here and there).
void PanelSplitter::Distribute() {
  const QWidget* panel_filling = FillingPanel();
  blank_->setVisible(panel_filling == nullptr);
  const QWidget* filling = panel_filling == nullptr ? blank_ : panel_filling;
  int free = height();
  int shown = 0;
  for (int i = 0; i < count(); ++i) {
    const QWidget* panel = widget(i);
    if (panel->isHidden()) continue;
    // A handle stands only between two shown widgets: at height 400, with panels kept at 100 and
    // 80 beside the filling one, free is 400 - 2 * 5 - 180 = 210.
    if (shown++ > 0) free -= handleWidth();
    if (panel != filling) free -= PanelHeight(panel);
  }
  QList<int> sizes;
  for (int i = 0; i < count(); ++i) {
    QWidget* panel = widget(i);
    const Kept* kept = Find(panel);
    const bool fills = panel == filling;
    setStretchFactor(i, fills ? 1 : 0);
    // Hidden widgets get an entry too, as setSizes goes by index; free falls below 0 when the kept
    // heights exceed the room.
    sizes.append(fills || kept == nullptr ? std::max(free, 0) : kept->height);
  }
  setSizes(sizes);
}

void PanelSplitter::KeepDraggedHeights() {
  const QWidget* filling = FillingPanel();
  for (Kept& k : kept_) {
    // The filling panel's height is only what was left over, so it keeps its earlier one, as a
    // hidden panel does.
    if (!k.panel->isHidden() && k.panel != filling) k.height = k.panel->height();
  }
}

}  // namespace kavron::ui
