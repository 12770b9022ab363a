#pragma once

#include <QMainWindow>

#include "log/log.h"

namespace kavron {

// The log viewer: owns the run's log and shows its lines as they come. Created hidden
// at start-up; Close hides it, ShowOrRaise brings it back.
class TfrmLogViewer : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmLogViewer(QWidget* parent = nullptr);
  ~TfrmLogViewer() override;

  Log& log() { return log_; }

  // Shows the window without making it modal; a visible viewer comes to the front.
  void ShowOrRaise();

 private:
  Log log_;
};

}  // namespace kavron
