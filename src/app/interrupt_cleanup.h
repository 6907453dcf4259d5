#pragma once

#include <signal.h>

namespace zelk {

/// Makes SIGINT, SIGTERM and SIGHUP remove the hidden file the run is
/// writing (the one armed below, if any) and then end the process by that
/// same signal, so that the shell reports it as usual (130, 143). A signal
/// that was ignored when the program started stays ignored.
void installInterruptCleanup();

/// While alive, the three signals are held back; they arrive when it ends.
/// Creating, renaming or removing the hidden file happens under it, so that
/// the file the handler would remove is always exactly the armed one.
struct InterruptsHeld {
  sigset_t before;  ///< the mask to put back
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

/// Names the file a signal must remove. False, with nothing armed, when
/// the path does not fit the handler's fixed storage. Call it while the
/// signals are held.
bool armInterruptCleanup(const char* path);

/// Forgets the armed file: it has been renamed or removed. Call it while
/// the signals are held.
void disarmInterruptCleanup();

}  // namespace zelk
