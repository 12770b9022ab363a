#pragma once

#include <QObject>

namespace kavron {

// Turns the first SIGTERM or SIGINT into received(), delivered by the event loop, so
// that a program ended from its terminal or by the session closes its main window as
// the close button does, and the settings are saved. A second one ends the program at
// once, as without this object. One object in a program, made before its windows.
class StopSignals : public QObject {
  Q_OBJECT

 public:
  StopSignals();
  ~StopSignals() override;
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 signals:
  void received();

 private:
  int read_end_ = -1;  // of the pipe the signal handler writes to
};

}  // namespace kavron
