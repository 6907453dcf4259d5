/*
 * Empties the console's buffer into its file and restarts the flush interval; without a file the
 * text stays buffered.
 */
#include "core/console.h"

namespace zelk {

void flushConsole(Console& console) {
  if (console.file) {
    if (!console.buffer.empty()) std::fwrite(console.buffer.data(), 1, console.buffer.size(), console.file);
    std::fflush(console.file);
    console.buffer.clear();
  }
  console.lastFlush = std::chrono::steady_clock::now();
}

}  // namespace zelk
