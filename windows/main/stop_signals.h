#pragma once

#include <QObject>

namespace kavron {

// Turns the first SIGTERM, SIGHUP or SIGINT into received(), delivered by the event
// loop, so that a program ended by a shutdown, its terminal or `timeout` stops its runs
// and closes its main window as the close button does, and the settings are saved. A
// second one of any of them ends the program at once, as without this object. A signal
// the program was started with ignored (as nohup starts it) stays ignored. One object in
// a program, made before its windows.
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
