#include "windows/main/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <iterator>

namespace kavron {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};
// Those the program was not started with ignored, which it catches.
bool caught[std::size(kStopSignals)] = {};

// The write end of the pipe through which the handler wakes the event loop: a write
// (and sigaction) is what a signal handler may safely do.
int write_end = -1;

void SetHandlers(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // While one is handled the others wait, and then find the handler it leaves.
  for (const int signal_number : kStopSignals) sigaddset(&action.sa_mask, signal_number);
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    if (caught[i]) ::sigaction(kStopSignals[i], &action, nullptr);
  }
}

// The next stop signal takes its default action again.
void OnStopSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(write_end, &byte, 1);
  SetHandlers(SIG_DFL);
}

}  // namespace

StopSignals::StopSignals() {
  int ends[2];
  // Without the pipe the signals keep ending the program at once.
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_end_ = ends[0];
  write_end = ends[1];
  auto* notifier = new QSocketNotifier(read_end_, QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (::read(read_end_, bytes, sizeof bytes) > 0) {
    }
    emit received();
  });
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    struct sigaction found {};
    ::sigaction(kStopSignals[i], nullptr, &found);
    caught[i] = found.sa_handler != SIG_IGN;
  }
  SetHandlers(OnStopSignal);
}

StopSignals::~StopSignals() {
  if (read_end_ < 0) return;
  SetHandlers(SIG_DFL);
  ::close(read_end_);
  ::close(write_end);
  write_end = -1;
}

}  // namespace kavron
