#include "cli/interrupt.h"

#include <csignal>
#include <cstdlib>
#include <iterator>

#include "cli/exit_codes.h"

namespace kavron::cli {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kCount = std::size(kStopSignals);

volatile std::sig_atomic_t noted = 0;
struct sigaction previous[kCount] {};
bool caught[kCount] = {};

// The first stop signal is noted, and every one caught finds its default again.
void Note(int signal_number) {
  noted = signal_number;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (std::size_t i = 0; i < kCount; ++i) {
    if (caught[i]) sigaction(kStopSignals[i], &fallback, nullptr);
  }
}

}  // namespace

InterruptCatcher::InterruptCatcher() {
  noted = 0;
  struct sigaction action {};
  action.sa_handler = Note;
  // While one is noted the others wait, and then find the default.
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kStopSignals) sigaddset(&action.sa_mask, signal_number);
  // SA_RESTART: a read or write under way goes on; the transfer of the record under way
  // is finished.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kCount; ++i) {
    sigaction(kStopSignals[i], nullptr, &previous[i]);
    caught[i] = previous[i].sa_handler != SIG_IGN;
    if (caught[i]) sigaction(kStopSignals[i], &action, nullptr);
  }
}

InterruptCatcher::~InterruptCatcher() {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (caught[i]) sigaction(kStopSignals[i], &previous[i], nullptr);
    caught[i] = false;
  }
}

bool InterruptCatcher::Interrupted() { return noted != 0; }

int InterruptCatcher::Signal() { return noted; }

int StoppedStatus(int signal) { return 128 + signal; }

bool IsStoppedStatus(int status) { return status == kHungUp || status == kInterrupted || status == kTerminated; }

void EndAsStopped(int status) {
  const int signal_number = status - 128;
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
  std::_Exit(status);  // the signal blocked: the status a shell gives it
}

}  // namespace kavron::cli
