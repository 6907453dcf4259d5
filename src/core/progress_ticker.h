#pragma once

#include <chrono>

#include "core/console.h"

namespace zelk {

/// A spinner for work that draws none of its own: a loop of a dot file that
/// makes no dot, an input copied from a pipe. When the console has been
/// still for `stillness`, the next frame is drawn and passed on at once, so
/// that a long silent stretch still shows the run is alive; while the
/// ordinary spinner turns (and the console passes text on), it draws
/// nothing. The clock is read every `callsPerLook` calls only, so that a
/// call costs a count.
struct ProgressTicker {
  Console* console = nullptr;  ///< where frames go; none: no frames
  unsigned callsPerLook = 256;
  unsigned calls = 0;
  int frame = 0;
};

/// How long the console may stay still before a frame is drawn.
inline constexpr std::chrono::milliseconds progressStillness{200};

/// Draws the next frame when the console has been still long enough.
void drawProgressFrame(ProgressTicker& ticker);

/// One unit of work.
inline void tickProgress(ProgressTicker& ticker) {
  if (++ticker.calls < ticker.callsPerLook) return;
  ticker.calls = 0;
  drawProgressFrame(ticker);
}

}  // namespace zelk
