#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kavron {

// Disables a control for the length of a scope and enables it again when the scope
// ends, also when it ends by an exception: a button disabled for the length of a call
// never stays disabled. Disabling a control that has the focus passes the focus on to
// the next control; it comes back at the end unless the operator has put it elsewhere
// meanwhile, so a button pressed again with the space bar is still the one pressed.
class ReenableOnExit {
 public:
  explicit ReenableOnExit(QWidget* control) : control_(control), had_focus_(control->hasFocus()) {
    control_->setEnabled(false);
    if (had_focus_) passed_to_ = QApplication::focusWidget();
  }
  ~ReenableOnExit() {
    control_->setEnabled(true);
    if (had_focus_ && QApplication::focusWidget() == passed_to_) control_->setFocus(Qt::OtherFocusReason);
  }
  ReenableOnExit(const ReenableOnExit&) = delete;
  ReenableOnExit& operator=(const ReenableOnExit&) = delete;

 private:
  QWidget* control_;
  const bool had_focus_;
  QPointer<QWidget> passed_to_;  // where the focus went when the control was disabled
};

}  // namespace kavron
