// The main window's place, size and panel heights, kept in the settings file between
// runs.
#include <algorithm>

#include "ui/panel.h"
#include "ui/panel_splitter.h"
#include "ui/window_placement.h"
#include "windows/main/form1.h"

namespace kavron {

// A place the desktop no longer has room for (a screen gone, a smaller one) is moved
// onto the screen.
void TForm1::ApplyWindowLayout(const WindowLayout& layout) {
  if (layout.request_panel_height) Panels->SetPanelHeight(TabControl1, std::max(*layout.request_panel_height, 0));
  if (layout.response_panel_height) Panels->SetPanelHeight(Panel1, std::max(*layout.response_panel_height, 0));
  if (layout.width && layout.height && *layout.width > 0 && *layout.height > 0) {
    QRect placed(geometry().topLeft(), QSize(*layout.width, *layout.height));
    if (layout.left && layout.top) placed.moveTopLeft(QPoint(*layout.left, *layout.top));
    setGeometry(ui::KeptOnScreen(placed));
  }
  if (layout.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

WindowLayout TForm1::CurrentWindowLayout() const {
  const QRect normal = normalGeometry();  // the place it goes back to from maximised
  WindowLayout layout;
  layout.left = normal.left();
  layout.top = normal.top();
  layout.width = normal.width();
  layout.height = normal.height();
  layout.maximized = isMaximized();
  layout.request_panel_height = Panels->PanelHeight(TabControl1);
  layout.response_panel_height = Panels->PanelHeight(Panel1);
  return layout;
}

}  // namespace kavron
