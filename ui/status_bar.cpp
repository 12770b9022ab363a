/*
 * Builds a row of sunken labels from the given list and reaches them by index; at() throws
 * std::out_of_range for an index that has no label.
 */
#include "ui/status_bar.h"

#include <QLabel>
#include <algorithm>

namespace kavron::ui {

StatusBar::StatusBar(std::initializer_list<Panel> panels, QWidget* parent) : QStatusBar(parent) {
  for (const Panel& panel : panels) {
    auto* label = new QLabel(panel.text);
    // Object names count from 1 while indexes count from 0: the label at index 0 is Panel1.
    label->setObjectName(QStringLiteral("Panel%1").arg(panels_.size() + 1));
    // At least as wide as its fixed text, whatever the font.
    label->setFixedWidth(std::max(panel.width, label->sizeHint().width()));
    label->setAlignment(panel.alignment | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    addWidget(label);
    panels_.push_back(label);
  }
}

QString StatusBar::PanelText(int index) const { return panels_.at(static_cast<std::size_t>(index))->text(); }

void StatusBar::SetPanelText(int index, const QString& text) {
  panels_.at(static_cast<std::size_t>(index))->setText(text);
}

}  // namespace kavron::ui
