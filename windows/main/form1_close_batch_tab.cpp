// The main window's Close Batch tab: its one button.
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/control_builders.h"
#include "windows/main/form1.h"

namespace kavron {

using ui::Compact;
using ui::Named;

QWidget* TForm1::BuildCloseBatchTab() {
  tabCloseBatch = Named<QWidget>("tabCloseBatch");
  btnCloseBatch = Named<QPushButton>("btnCloseBatch", "&Close Batch");
  auto* page = Compact(new QVBoxLayout(tabCloseBatch));
  page->addWidget(btnCloseBatch, 0, Qt::AlignLeft);
  page->addStretch(1);
  return tabCloseBatch;
}

}  // namespace kavron
