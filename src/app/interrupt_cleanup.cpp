#include "app/interrupt_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace zelk {

namespace {

/// The signals whose default action ends the process and that come from
/// outside the run: a user, a timer, a resource limit. (SIGPIPE and SIGXFSZ
/// are ignored instead; the faults of the program itself are left alone.)
constexpr int interruptSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGALRM,
                                    SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};

/// The armed entry, in storage the handler can read without allocating.
char armedName[255 + 1];
int armedFolder = AT_FDCWD;
volatile sig_atomic_t armed = 0;

/// Async-signal-safe only: unlinkat, then the default action again, and the
/// signal once more, which ends the process once the handler returns.
extern "C" void removeArmedFileAndEnd(int signalNumber) {
  if (armed) unlinkat(armedFolder, armedName, 0);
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
    // Ignored stays ignored (nohup); a handler of a runtime (a profiler's
    // SIGPROF) stays too.
    if (sigaction(number, nullptr, &previous) != 0 || previous.sa_handler != SIG_DFL) continue;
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

bool armInterruptCleanup(int folder, const char* name) {
  const std::size_t length = std::strlen(name);
  if (length >= sizeof armedName) return false;
  std::memcpy(armedName, name, length + 1);
  armedFolder = folder;
  armed = 1;
  return true;
}

void disarmInterruptCleanup() { armed = 0; }

}  // namespace zelk
