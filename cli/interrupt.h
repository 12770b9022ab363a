#pragma once

namespace kavron::cli {

// Catches the signals that ask a program to stop while it lives: Ctrl-C (SIGINT),
// SIGTERM (sent by timeout, CI runners and a shutdown) and SIGHUP (the terminal gone),
// so that a run can stop at its next step as the window's confirmed Cancel stops it. The
// first one is only noted (Interrupted(), Signal()); a second one of any of them ends
// the program at once, as by default. A signal the program was started with ignored (as
// nohup starts it) stays ignored. The handlers it found are put back when it goes.
class InterruptCatcher {
 public:
  InterruptCatcher();
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // Whether one of them came since the catcher was made.
  static bool Interrupted();
  // The one that came first; 0 for none.
  static int Signal();
};

// The exit status of a run that signal stopped: 128 plus its number, as a shell says
// (130 for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP).
int StoppedStatus(int signal);
// Whether status is one that StoppedStatus gives.
bool IsStoppedStatus(int status);

// Ends the program as the default of the signal that status names does (StoppedStatus),
// so that a shell running it sees how it ended (and stops a script that runs it): for the
// end of a run that such a signal stopped, once its work is saved.
[[noreturn]] void EndAsStopped(int status);

}  // namespace kavron::cli
