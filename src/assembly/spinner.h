#pragma once

#include "core/console.h"

namespace zelk {

/// The one-character progress display: backslash, bar, slash, hyphen, each
/// drawn in the first column with the cursor put back there.
struct Spinner {
  int step = 1;  ///< frame to draw next: 1 to 4; any other step draws nothing
};

/// Draws the frame of the current step. Drawing the hyphen resets the step
/// to 0, so that until the next advance further draws print nothing.
inline void drawSpinner(Console& console, Spinner& spinner) {
  switch (spinner.step) {
    case 1: sayProgress(console, "\r\\\r"); break;
    case 2: sayProgress(console, "\r|\r"); break;
    case 3: sayProgress(console, "\r/\r"); break;
    case 4: sayProgress(console, "\r-\r"); spinner.step = 0; break;
    default: break;
  }
}

/// Moves to the next frame.
inline void advanceSpinner(Spinner& spinner) { ++spinner.step; }

}  // namespace zelk
