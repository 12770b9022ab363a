#pragma once

namespace kavron::cli {

// Catches Ctrl-C (SIGINT) while it lives, so that a run can stop at its next step as
// the window's confirmed Cancel stops it: the first one is only noted (Interrupted());
// a second one ends the program at once, as SIGINT does by default. The handler it
// found is put back when it goes.
class InterruptCatcher {
 public:
  InterruptCatcher();
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // Whether Ctrl-C was pressed since the catcher was made.
  static bool Interrupted();
};

// Ends the program as SIGINT's default does, so that a shell running it sees it was
// interrupted (and stops a script that runs it): for the end of a run that Ctrl-C
// stopped, once its work is saved.
[[noreturn]] void EndAsInterrupted();

}  // namespace kavron::cli
