#pragma once

#include <QPointer>
#include <QWidget>

namespace kavron {

// Disables a control for the length of a scope and enables it again when the scope
// ends, also when it ends by an exception: a button disabled for the length of a call
// never stays disabled. Disabling the control that has its window's focus passes the
// focus on to the next control; it comes back at the end unless the operator has put it
// elsewhere meanwhile, so a button pressed again with the space bar is still the one
// pressed. The window's own focus widget is compared, not the application's: while a
// message box of the call is up, or just after it closed and before the desktop has
// made the window active again, the application's focus is in no control of the window.
class ReenableOnExit {
 public:
  explicit ReenableOnExit(QWidget* control)
      : control_(control), had_focus_(control->window()->focusWidget() == control) {
    control_->setEnabled(false);
    if (had_focus_) passed_to_ = control_->window()->focusWidget();
  }
  ~ReenableOnExit() {
    control_->setEnabled(true);
    if (had_focus_ && control_->window()->focusWidget() == passed_to_) control_->setFocus(Qt::OtherFocusReason);
  }
  ReenableOnExit(const ReenableOnExit&) = delete;
  ReenableOnExit& operator=(const ReenableOnExit&) = delete;

 private:
  QWidget* control_;
  const bool had_focus_;
  QPointer<QWidget> passed_to_;  // where the focus went when the control was disabled
};

}  // namespace kavron
