#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace zelk {

/// Standard output, buffered: the spinner prints several frames per line of
/// input, so text is passed on in large writes, yet often enough (every
/// 100 ms at most) that the spinner visibly turns on a terminal. With no file
/// the text accumulates in `buffer`, for tests, unless the console `discards`
/// it.
struct Console {
  std::FILE* file = nullptr;
  std::string buffer;
  std::chrono::steady_clock::time_point lastFlush = std::chrono::steady_clock::now();
  unsigned writesSinceClock = 0;
  /// Drops every text: the console of a pass that must stay silent, whose
  /// frames would otherwise pile up for as many lines as the file has.
  bool discards = false;
  /// Drops the progress display (the spinner's frames and the text that
  /// erases them) and nothing else: a console that shows only warnings and
  /// errors.
  bool hidesProgress = false;
};

/// Passes all buffered text on to the file.
void flushConsole(Console& console);

/// Prints `text`.
inline void say(Console& console, std::string_view text) {
  if (console.discards) return;
  console.buffer.append(text);
  if (console.file && ++console.writesSinceClock >= 64) {
    console.writesSinceClock = 0;
    auto now = std::chrono::steady_clock::now();
    if (now - console.lastFlush >= std::chrono::milliseconds(50) || console.buffer.size() >= (1u << 16))
      flushConsole(console);
  }
}

/// Prints a piece of the progress display, unless the console hides it.
inline void sayProgress(Console& console, std::string_view text) {
  if (!console.hidesProgress) say(console, text);
}

}  // namespace zelk
