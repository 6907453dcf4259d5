/*
 * Steps a four-frame spinner whose carriage returns make each frame overwrite the last.
 */
#include "core/progress_ticker.h"

namespace zelk {

void drawProgressFrame(ProgressTicker& ticker) {
  if (!ticker.console || ticker.console->hidesProgress) return;
  Console& console = *ticker.console;
  if (std::chrono::steady_clock::now() - console.lastFlush < progressStillness) return;
  static constexpr const char* frames[] = {"\r\\\r", "\r|\r", "\r/\r", "\r-\r"};
  say(console, frames[ticker.frame]);
  ticker.frame = (ticker.frame + 1) % 4;
  // Without this, say could leave the frame buffered until its 64th write.
  flushConsole(console);
}

}  // namespace zelk
