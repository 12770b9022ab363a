#pragma once

#include <QWidget>

namespace kavron {

// Enables a control again when the scope ends, also when it ends by an exception: a
// button disabled for the length of a call never stays disabled.
class ReenableOnExit {
 public:
  explicit ReenableOnExit(QWidget* control) : control_(control) {}
  ~ReenableOnExit() { control_->setEnabled(true); }
  ReenableOnExit(const ReenableOnExit&) = delete;
  ReenableOnExit& operator=(const ReenableOnExit&) = delete;

 private:
  QWidget* control_;
};

}  // namespace kavron
