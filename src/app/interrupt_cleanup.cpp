#include "app/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace zelk {

namespace {

/// The signals that end a run from outside.
constexpr int interruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

/// The armed path, in storage the handler can read without allocating.
/// Longer paths than the system takes cannot name a created file anyway.
char armedPath[4096 + 1];
volatile sig_atomic_t armed = 0;

/// Async-signal-safe only: unlink, then the default action again, and the
/// signal once more, which ends the process once the handler returns.
extern "C" void removeArmedFileAndEnd(int signalNumber) {
  if (armed) unlink(armedPath);
  armed = 0;
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

sigset_t interruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : interruptSignals) sigaddset(&set, number);
  return set;
}

}  // namespace

void installInterruptCleanup() {
  for (int number : interruptSignals) {
    struct sigaction previous {};
    if (sigaction(number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removeArmedFileAndEnd;
    action.sa_mask = interruptSet();  // one cleanup at a time
    sigaction(number, &action, nullptr);
  }
}

InterruptsHeld::InterruptsHeld() {
  sigset_t set = interruptSet();
  sigprocmask(SIG_BLOCK, &set, &before);
}

InterruptsHeld::~InterruptsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }

bool armInterruptCleanup(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= sizeof armedPath) return false;
  std::memcpy(armedPath, path, length + 1);
  armed = 1;
  return true;
}

void disarmInterruptCleanup() { armed = 0; }

}  // namespace zelk
