#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelk {

/// The longest part of a line of input that a console message shows; a
/// longer line is cut there and "..." follows.
inline constexpr std::size_t maxShownLineBytes = 200;

/// `text` made safe for a terminal, cut at its first NUL, and then after
/// `limit` bytes with "..." added where it was longer. Every byte below 0x20
/// but the tab, and 0x7F, shows as "?"; so do the C1 controls, which many
/// terminals obey as escape codes (0x9B is CSI): each byte of a valid UTF-8
/// sequence for U+0080 to U+009F, and each byte 0x80 to 0x9F that belongs to
/// no valid UTF-8 sequence. Every other byte stays, so the text keeps its
/// length. Which bytes are replaced is decided on the whole text before the
/// cut, so a cut never changes how a sequence before it reads.
std::string showSafeText(std::string_view text, std::size_t limit);

/// Text from the dot file as a console message shows it: safe, and cut
/// after `maxShownLineBytes`, so that no line of the file ever reaches a
/// terminal raw (an escape code in a dot line would otherwise clear the
/// user's screen or retitle the window).
inline std::string showInputText(std::string_view text) {
  return showSafeText(text, maxShownLineBytes);
}

/// The longest piece of a line that a message quotes (a warning's field, a
/// ZELK 2 error's name); the location line after it shows the whole line.
inline constexpr std::size_t maxQuotedBytes = 60;

/// A piece of a line in double quotes, safe and cut after `maxQuotedBytes`
/// ("..." inside the quotes where it was longer).
inline std::string showQuoted(std::string_view text) {
  return '"' + showSafeText(text, maxQuotedBytes) + '"';
}

/// A file name or a command-line argument as a console message shows it:
/// safe, and whole (names are bounded by the system, an argument is shown as
/// typed).
inline std::string showName(std::string_view name) {
  return showSafeText(name, std::string_view::npos);
}

}  // namespace zelk
