#pragma once

#include <signal.h>

namespace zelk {

/// Makes every signal that ends a run from outside (SIGINT, SIGTERM, SIGHUP,
/// SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF) remove the
/// hidden file the run is writing (the one armed below, if any) and then end
/// the process by that same signal, so that the shell reports it as usual
/// (130, 143). A signal that was ignored when the program started stays
/// ignored. SIGPIPE and SIGXFSZ are not among them: they are ignored, so
/// that a failed write is an error the run reports.
void installInterruptCleanup();

/// While alive, those signals are held back; they arrive when it ends.
/// Creating, renaming or removing the hidden file happens under it, so that
/// the file the handler would remove is always exactly the armed one.
struct InterruptsHeld {
  sigset_t before;  ///< the mask to put back
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

/// Names the file a signal must remove: the entry `name` of the folder open
/// as `folder`, so that a path of any length the system takes is removed
/// alike. False, with nothing armed, when the name is longer than a folder
/// entry can be. Call it while the signals are held.
bool armInterruptCleanup(int folder, const char* name);

/// Forgets the armed file: it has been renamed or removed. Call it while
/// the signals are held.
void disarmInterruptCleanup();

}  // namespace zelk
