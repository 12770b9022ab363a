#include "cli/interrupt.h"

#include <csignal>
#include <cstdlib>

namespace kavron::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;
struct sigaction previous {};

void Note(int /*signal*/) { interrupted = 1; }

}  // namespace

InterruptCatcher::InterruptCatcher() {
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: a second Ctrl-C finds the default again. SA_RESTART: a read or write
  // under way goes on; the transfer of the record under way is finished.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, &previous);
}

InterruptCatcher::~InterruptCatcher() { sigaction(SIGINT, &previous, nullptr); }

bool InterruptCatcher::Interrupted() { return interrupted != 0; }

void EndAsInterrupted() {
  std::signal(SIGINT, SIG_DFL);
  std::raise(SIGINT);
  std::_Exit(128 + SIGINT);  // SIGINT blocked: the status a shell gives it
}

}  // namespace kavron::cli
